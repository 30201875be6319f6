#pragma once

#include "ui/editor/popover.h"
#include "ui/editor/wiki_link_targets.h"

#include <QVariantAnimation>

namespace zorel::ui {

// The popover over a hovered wiki link (`wiki-preview`): the name of the note the link
// names, or its target, and what a click does. The pointer passes through it; it fades in
// when shown and out when hidden.
class WikiLinkPreview : public Popover {
    Q_OBJECT
public:
    explicit WikiLinkPreview(QWidget* window);

    // Shows the texts for `target` over `anchor` (window coordinates).
    void showFor(const QString& target, const WikiPreviewText& text, const QRect& anchor);
    // Starts fading out; at once gone when `Fade::None`.
    enum class Fade { Out, None };
    void hidePreview(Fade fade = Fade::Out);

    QString target() const { return m_target; }
    QString title() const { return m_text.title; }
    QString subtitle() const { return m_text.subtitle; }
    // Shown or fading in (not fading out).
    bool isShowing() const { return isVisible() && m_showing; }

protected:
    QSize contentSize(int maxContentWidth) const override;
    void paintContent(QPainter& painter, const QRect& contentRect) override;

private:
    QFont titleFont() const;
    QFont subtitleFont() const;
    void fadeTo(qreal opacity, int durationMs);

    QString m_target;
    WikiPreviewText m_text;
    bool m_showing = false;
    QVariantAnimation m_fade;
};

} // namespace zorel::ui
