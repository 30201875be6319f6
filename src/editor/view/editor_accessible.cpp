/*
 * Exposes the editor view to Qt's accessibility framework as editable multi-line text. The factory
 * hands out an AccessibleEditor only for EditorView widgets. Each call of its text interface
 * builds a PlainText from the current document and uses it to convert between offsets in that flat
 * text and document positions. Selection and caret changes go back to the view as dispatched
 * transactions, and geometry queries go through the view's layouts and coords.
 */
#include "editor/view/editor_accessible.h"

#include "editor/view/editor_view.h"

#include <QAccessibleWidget>

#include <vector>

namespace zorel::editor::view {

namespace {

// The document as plain text (blocks on lines of their own), with the document position
// of every character, so that offsets of the text and positions of the document convert.
struct PlainText {
    QString text;
    std::vector<int> positions; // one per character, and one for the end

    // Descends until it meets a text block and goes no deeper there, so nested blocks such as
    // quotes and list items are flattened into their text blocks in document order.
    explicit PlainText(const Node& doc) {
        int previousEnd = -1;
        doc.descendants([&](const Node& node, int pos, const Node*, int) {
            if (!node.isTextblock())
                return true;
            // The line break between two text blocks stands for the end of the previous block's
            // content.
            if (previousEnd >= 0) {
                text += u'\n';
                positions.push_back(previousEnd);
            }
            // Content of a text block starts one position after the block itself.
            int offset = pos + 1;
            for (const Node& child : node.content()) {
                if (child.isText()) {
                    for (int i = 0; i < child.textValue().size(); ++i)
                        positions.push_back(offset + i);
                    text += child.textValue();
                } else {
                    positions.push_back(offset);
                    text += u'\n';
                }
                offset += child.nodeSize();
            }
            previousEnd = offset;
            return false;
        });
        // The end entry; 0 when the document holds no text block.
        positions.push_back(std::max(previousEnd, 0));
    }

    // Positions ascend, so a binary search finds the first character at or after the position.
    // Example: paragraphs "ab" at 0 and "c" at 4 give positions [1, 2, 3, 5, 6] and text "ab\nc";
    // position 5, and also position 4 between the blocks, both give offset 3.
    int offsetOf(int pos) const {
        const auto it = std::lower_bound(positions.begin(), positions.end(), pos);
        return int(std::min<qsizetype>(it - positions.begin(), text.size()));
    }
    // Offsets out of range are clamped to the first character or to the end entry.
    int positionOf(int offset) const {
        return positions[size_t(std::clamp(offset, 0, int(positions.size()) - 1))];
    }
};

class AccessibleEditor : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleEditor(EditorView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value)
            return plain().text;
        return QAccessibleWidget::text(type);
    }

    // The text interface.
    void selection(int index, int* start, int* end) const override {
        const Selection& selection = view()->state().selection();
        // Only one selection, at index 0; an empty selection reports the range 0 to 0.
        if (index != 0 || selection.empty()) {
            *start = *end = 0;
            return;
        }
        const PlainText text = plain();
        *start = text.offsetOf(selection.from());
        *end = text.offsetOf(selection.to());
    }
    int selectionCount() const override { return view()->state().selection().empty() ? 0 : 1; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Collapses the selection onto its head, since cursorPosition reports the head.
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int start, int end) override {
        const PlainText text = plain();
        const Node& doc = view()->state().doc();
        view()->dispatch(view()->state().tr().setSelection(
            Selection::text(doc, text.positionOf(start), text.positionOf(end))));
    }
    int cursorPosition() const override {
        return plain().offsetOf(view()->state().selection().head());
    }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    QString text(int start, int end) const override { return plain().text.mid(start, end - start); }
    int characterCount() const override { return int(plain().text.size()); }
    // Measures the range of one position in viewport coordinates and returns it in global screen
    // coordinates; an empty rectangle means no geometry for that character.
    QRect characterRect(int offset) const override {
        const int pos = plain().positionOf(offset);
        QRect rect = view()->rangeRect(pos, pos + 1);
        if (rect.isEmpty())
            return {};
        return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The global point is brought into the viewport, then into document coordinates by taking
        // off the document's origin, before coords::targetAt finds the position.
        const QPointF local = view()->viewport()->mapFromGlobal(point) - view()->documentOrigin();
        return plain().offsetOf(coords::targetAt(view()->layouts(), local).pos);
    }
    // Only moves the caret to the start of the substring; the end is ignored.
    void scrollToSubstring(int start, int) override { setCursorPosition(start); }
    // No text attributes are reported: an empty range at the offset.
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

private:
    EditorView* view() const { return static_cast<EditorView*>(widget()); }
    // Built anew on each call, so offsets always match the current document, at a cost that grows
    // with the document.
    PlainText plain() const { return PlainText(view()->state().doc()); }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // Matched by the fully qualified class name; any other object gets nullptr, which leaves it to
    // other factories.
    if (className == QLatin1String("zorel::editor::view::EditorView") && object &&
        object->isWidgetType())
        return new AccessibleEditor(static_cast<EditorView*>(object));
    return nullptr;
}

} // namespace

void installEditorAccessibility() {
    // A function-local static, so the factory is installed on the first call only, even with
    // several callers.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace zorel::editor::view
