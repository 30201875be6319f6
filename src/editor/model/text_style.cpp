/*
 * Sets text-style mark attributes one key at a time. Each new mark copies the attributes of any
 * text-style mark already present and overrides one key. With a collapsed selection, the pending
 * stored marks change instead of the document. Otherwise each text run in the selection gets its
 * own merged mark, so runs with different other attributes keep them.
 */
#include "editor/model/text_style.h"

namespace zorel::editor {

namespace {

Mark mergedStyle(const MarkSet& marks, const QString& key, const QJsonValue& value) {
    Attrs attrs;
    if (const Mark* existing = findMarkType(marks, MarkType::TextStyle))
        attrs = existing->attrs;
    attrs.insert(key, value);
    return Mark::create(MarkType::TextStyle, attrs);
}

// True when every attribute is null, or when there are none.
bool carriesNothing(const Mark& style) {
    for (auto it = style.attrs.begin(); it != style.attrs.end(); ++it)
        if (!it.value().isNull())
            return false;
    return true;
}

MarkSet pendingMarks(const Transaction& tr) {
    return tr.storedMarks() ? *tr.storedMarks() : tr.selection().resolvedFrom().marks();
}

} // namespace

void setTextStyleAttribute(Transaction& tr, const QString& key, const QJsonValue& value) {
    const Selection selection = tr.selection();
    if (selection.empty()) {
        tr.addStoredMark(mergedStyle(pendingMarks(tr), key, value));
        return;
    }
    struct Run {
        int from, to;
        MarkSet marks;
    };
    std::vector<Run> runs;
    tr.doc().nodesBetween(
        selection.from(), selection.to(), [&](const Node& node, int pos, const Node*, int) {
            if (node.isText())
                runs.push_back({std::max(pos, selection.from()),
                                std::min(pos + node.nodeSize(), selection.to()), node.marks()});
            return true;
        });
    // Marks do not change positions, so the runs stay valid while they are styled.
    for (const Run& run : runs)
        tr.addMark(run.from, run.to, mergedStyle(run.marks, key, value));
}

void removeTextColor(Transaction& tr) {
    setTextStyleAttribute(tr, QStringLiteral("color"), QJsonValue::Null);
    const Selection selection = tr.selection();
    if (selection.empty()) {
        const MarkSet marks = pendingMarks(tr);
        if (const Mark* style = findMarkType(marks, MarkType::TextStyle);
            style && carriesNothing(*style))
            tr.removeStoredMark(MarkType::TextStyle);
        return;
    }
    const Mark empty = Mark::create(MarkType::TextStyle);
    tr.removeMark(selection.from(), selection.to(), empty);
}

} // namespace zorel::editor
