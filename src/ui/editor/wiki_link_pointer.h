#pragma once

#include "editor/view/decorations.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace zorel::editor::view {
class EditorView;
}
namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

class WikiLinkHighlighter;
class WikiLinkPreview;

// What the pointer does with an editor's wiki-link markers. Resting on a marker shows, after
// 50 ms, a preview of the note it names; leaving it, or pressing any mouse button anywhere,
// hides the preview at once. A press with any button on a marker never reaches the editor:
// it opens the note the link names, or creates a note of that name, so the cursor gets into
// a link only with the keys or a selection begun outside it.
class WikiLinkPointer : public QObject {
    Q_OBJECT
public:
    static constexpr int previewDelayMs = 50;

    WikiLinkPointer(editor::view::EditorView& editor, WikiLinkHighlighter& highlighter,
                    store::VaultStore& store);
    ~WikiLinkPointer() override;

    // Null until a preview was first shown.
    WikiLinkPreview* preview() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointAt(const std::optional<editor::view::InlineDecoration>& marker);
    void showPreview();
    void hidePreview();
    void follow(const QString& target);

    editor::view::EditorView& m_editor;
    WikiLinkHighlighter& m_highlighter;
    store::VaultStore& m_store;
    std::optional<editor::view::InlineDecoration> m_hovered;
    QTimer m_delay;
    QPointer<WikiLinkPreview> m_preview;
};

} // namespace zorel::ui
