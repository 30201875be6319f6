#pragma once

#include "editor/commands/editor_session.h"

#include <QString>

#include <optional>

namespace zorel::cli {

// Runs the lines of a `zorel-cli edit` script against an editing session, as a user's keys,
// pastes and toolbar clicks would: "type TEXT", "key CHORD", "select FROM TO",
// "select-text TEXT", "cursor-after TEXT", "cursor-start", "cursor-end", "select-all",
// "paste-text TEXT", "paste-html HTML", "paste-code MODE TEXT", "toolbar NAME [VALUE]",
// "undo", "redo", "wait MS". The session's clock is the runner's: "wait" advances it.
class EditScriptRunner {
public:
    explicit EditScriptRunner(const editor::Node& doc);

    // Runs one line (blank lines and "#" comments do nothing); the reason when the line is
    // no valid step.
    std::optional<QString> run(const QString& line);

    const editor::commands::EditorSession& session() const { return m_session; }

private:
    std::optional<QString> type(const QString& text);
    std::optional<QString> key(const QString& chordText);
    std::optional<QString> select(const QString& arguments);
    enum class Found { Selected, CursorAfter };
    std::optional<QString> selectText(const QString& text, Found placement);
    std::optional<QString> toolbar(const QString& arguments);
    std::optional<QString> insertImageFile(const QString& path);
    void setSelection(const editor::Selection& selection);

    qint64 m_now = 0;
    editor::commands::EditorSession m_session;
};

// The text argument of a script line: the rest of the line with \n, \t and \\ read as a line
// feed, a tab and a backslash.
QString unescapeArgument(const QString& text);

} // namespace zorel::cli
