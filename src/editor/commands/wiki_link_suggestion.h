#pragma once

// The rules of the note-name suggestion that "[[" opens while a wiki link is typed: when it
// is active, what it lists, how its highlight moves, and what choosing a name does.

#include "editor/commands/command.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorel::editor::commands {

// An active suggestion: from its "[[" to the cursor, and the text typed after the "[[".
struct SuggestionRange {
    int from;
    int to;
    QString query;

    bool operator==(const SuggestionRange&) const = default;
};

// The suggestion at a collapsed selection, if one is active. It looks at the text run that
// ends at the cursor: the last "[[" in it whose stretch (up to white space followed by
// another "[[", or to the cursor) starts the run or follows a space. It ends once the query
// holds a character that no link target can hold ("]", "|", "#" or a line feed), so that a
// finished link leaves the keys to the editor again.
std::optional<SuggestionRange> findSuggestion(const EditorState& state);

// The most names a suggestion lists.
inline constexpr int maxSuggestions = 8;

// The positions of the names that contain the query, both lower-cased, in their order; at
// most `maxSuggestions`. An empty query lists the first names. The names are asked for one
// by one, and no further than the last one listed.
QList<int> matchingNames(int count, const std::function<QString(int)>& nameAt,
                         const QString& query);
QList<int> matchingNames(const QStringList& names, const QString& query);

// The highlighted row after an arrow key: one up or down, wrapping around at either end.
enum class Step { Up, Down };
int stepHighlight(int row, int rowCount, Step step);
// The highlighted row kept on the list as it changes: the last row when the list shrank
// below it; 0 on an empty list.
int clampHighlight(int row, int rowCount);

// Replaces the suggestion's range by "[[", the name and "]]" as plain text with the marks
// in force at the cursor; the cursor ends after it.
Command chooseSuggestion(const SuggestionRange& range, const QString& noteName);

} // namespace zorel::editor::commands
