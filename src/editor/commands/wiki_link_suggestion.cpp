/*
 * Finds the "[[" query typed before the cursor, filters note names by it, moves a highlight
 * through the suggestion list, and replaces the query with a finished link. findSuggestion yields
 * the range that chooseSuggestion later replaces, so chooseSuggestion checks that the range still
 * fits the document before editing.
 */
#include "editor/commands/wiki_link_suggestion.h"

#include "editor/commands/command_support.h"
#include "editor/commands/wiki_link_syntax.h"

#include <algorithm>

namespace zorel::editor::commands {

namespace {

constexpr QStringView trigger = u"[[";

// Where each stretch of the text that begins at a "[[" ends: at the first white space that
// is followed by another "[[", or at the end of the text. The start of the last one.
qsizetype lastStretchStart(QStringView text) {
    qsizetype start = text.indexOf(trigger);
    if (start < 0)
        return -1;
    for (;;) {
        qsizetype next = -1;
        // A trigger after white space needs two characters, hence at + 2 < size. For example, in
        // "[[a [[b" the space at 3 moves the start to 4.
        for (qsizetype at = start + trigger.size(); at + 2 < text.size(); ++at) {
            if (isLinkWhiteSpace(text[at]) && text.sliced(at + 1, 2) == trigger) {
                next = at + 1;
                break;
            }
        }
        if (next < 0)
            return start;
        start = next;
    }
}

// A query containing any of these characters is not treated as an open suggestion.
bool endsSuggestion(QChar c) {
    return c == u']' || c == u'|' || c == u'#' || c == u'\n';
}

} // namespace

std::optional<SuggestionRange> findSuggestion(const EditorState& state) {
    const auto cursor = textCursor(state);
    if (!cursor)
        return std::nullopt;
    const std::optional<Node> before = cursor->nodeBefore();
    // Only the text node just before the cursor is searched, so a "[[" in an earlier run with
    // other marks is not found.
    if (!before || !before->isText())
        return std::nullopt;
    // The part of the run before the cursor.
    const QString& run = before->textValue();
    const int runStart = cursor->pos() - int(run.size());
    const qsizetype start = lastStretchStart(run);
    // The trigger must open the run or follow a space: "see [[no" qualifies, "a[[no" does not.
    if (start < 0 || (start > 0 && run[start - 1] != u' '))
        return std::nullopt;
    const QStringView query = QStringView(run).sliced(start + trigger.size());
    if (std::any_of(query.begin(), query.end(), endsSuggestion))
        return std::nullopt;
    // The range runs from the "[[" to the cursor; the query is the text after the trigger.
    return SuggestionRange{runStart + int(start), cursor->pos(), query.toString()};
}

QList<int> matchingNames(int count, const std::function<QString(int)>& nameAt,
                         const QString& query) {
    // The match is case-insensitive and by substring. The search stops after maxSuggestions hits,
    // keeping the first ones in index order, and an empty query matches every name.
    const QString wanted = query.toLower();
    QList<int> found;
    for (int i = 0; i < count && found.size() < maxSuggestions; ++i)
        if (nameAt(i).toLower().contains(wanted))
            found.append(i);
    return found;
}

QList<int> matchingNames(const QStringList& names, const QString& query) {
    return matchingNames(
        int(names.size()), [&](int i) { return names[i]; }, query);
}

int stepHighlight(int row, int rowCount, Step step) {
    if (rowCount <= 0)
        return 0;
    const int next = step == Step::Up ? row - 1 : row + 1;
    // Wraps around both ways. Adding rowCount before the second modulo undoes C++'s negative
    // remainder: Up from row 0 of 3 gives (-1 % 3 + 3) % 3 = 2.
    return (next % rowCount + rowCount) % rowCount;
}

int clampHighlight(int row, int rowCount) {
    return rowCount <= 0 ? 0 : std::clamp(row, 0, rowCount - 1);
}

Command chooseSuggestion(const SuggestionRange& range, const QString& noteName) {
    return [range, noteName](const EditorState& state, const Dispatch& dispatch) {
        const int size = state.doc().content().size();
        // Rejects an empty range, or one that no longer fits the document.
        if (range.from < 0 || range.to > size || range.from >= range.to)
            return false;
        if (!dispatch)
            return true;
        const QString text = QStringLiteral("[[") + noteName + QStringLiteral("]]");
        // Using the typing marks gives the inserted link the marks that text typed at the cursor
        // would get.
        const MarkSet marks = marksForTyping(state);
        Transaction tr = state.tr();
        tr.replaceRangeWith(range.from, range.to, Node::text(text, marks));
        // Mapping range.to through the replacement gives the end of the inserted link, where the
        // cursor is placed.
        const int end = tr.mapping().map(range.to);
        tr.setSelection(Selection::cursor(tr.doc(), end));
        dispatch(std::move(tr));
        return true;
    };
}

} // namespace zorel::editor::commands
