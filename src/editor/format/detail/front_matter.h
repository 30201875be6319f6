#pragma once

#include <QString>

#include <optional>

namespace zorel::editor::format {

// The metadata block other tools put at the very start of a note: a line "---", lines of
// YAML, a line "---" or "..."; or the same between lines "+++" (TOML). The line after the
// opening one is not blank, so that a note that begins with a rule and a blank line, as the
// writer writes one, is not taken for it.
struct FrontMatter {
    QString text;        // its lines, the two fences included, without the last line feed
    qsizetype bodyStart; // where the rest of the note starts
};

std::optional<FrontMatter> findFrontMatter(const QString& note);

} // namespace zorel::editor::format
