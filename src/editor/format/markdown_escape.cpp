/*
 * Escapes plain text so that markdown reads it back as the same text. escapeMarkdownText handles
 * characters anywhere in a line, escapeLineStart handles line starts that would open a block, and
 * escapeHeadingEnd handles a trailing run of hashes that would close a heading. The functions
 * share no state: each returns its input unchanged or as an escaped copy.
 */
#include "editor/format/markdown_escape.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

namespace zorel::editor::format {

bool isWordCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

QString escapeMarkdownText(const QString& text) {
    static const QRegularExpression entity(
        QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});"));
    // Most text has nothing to escape and is kept as it is.
    static constexpr auto special = [] {
        std::array<bool, 128> table{};
        for (const char c : std::string_view("<>`*\\~[]_&"))
            table[std::size_t(c)] = true;
        return table;
    }();
    // The table covers ASCII only, so a character at or above 128 is never escaped, and text with
    // no special character at all is returned without copying.
    const auto isSpecial = [](QChar c) { return c.unicode() < 128 && special[c.unicode()]; };
    if (std::none_of(text.begin(), text.end(), isSpecial))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'`':
        case u'*':
        case u'\\':
        case u'~':
        case u'[':
        case u']':
            out += u'\\';
            out += c;
            break;
        case u'_':
            // An underscore between two word characters, as in "snake_case", cannot open or close
            // emphasis and stays bare. One at either end of the text or beside a non-word
            // character is escaped.
            if (i > 0 && i + 1 < text.size() && isWordCharacter(text[i - 1]) &&
                isWordCharacter(text[i + 1]))
                out += c;
            else
                out += QStringLiteral("\\_");
            break;
        case u'&':
            // Text that looks like an entity reference would read back as its character.
            if (entity.match(QStringView(text).mid(i, 40)).hasMatch())
                out += u'\\';
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString escapeLineStart(const QString& text, bool continuation) {
    // A leading "-" is escaped whatever follows it. "=" is escaped only on a continuation line,
    // where it could underline the line before.
    if (text.startsWith(QStringLiteral("+ ")) || text == u"+")
        return u'\\' + text;
    if (text.startsWith(u'-'))
        return u'\\' + text;
    if (continuation && text.startsWith(u'='))
        return u'\\' + text;
    // Both patterns below need a "#" or a digit.
    if (std::none_of(text.begin(), text.end(),
                     [](QChar c) { return c == u'#' || (c >= u'0' && c <= u'9'); }))
        return text;
    static const QRegularExpression heading(QStringLiteral("^(\\s*)(#{1,6})(\\s|$)"));
    // The backslash goes after any leading white space: "  ## Title" becomes "  \## Title".
    if (const auto match = heading.match(text); match.hasMatch())
        return text.left(match.capturedStart(2)) + u'\\' + text.mid(match.capturedStart(2));
    static const QRegularExpression number(QStringLiteral("^(\\s*)([0-9]+)([.)])(\\s+|$)"));
    if (const auto match = number.match(text); match.hasMatch()) {
        // "12. item" becomes "12\. item", and any run of spaces after the delimiter becomes one
        // space. "3)" alone becomes "3\)".
        const bool spaced = match.capturedLength(4) > 0;
        return text.left(match.capturedEnd(2)) + u'\\' + match.captured(3) +
               (spaced ? QStringLiteral(" ") : QString()) + text.mid(match.capturedEnd(0));
    }
    return text;
}

QString escapeHeadingEnd(const QString& line) {
    qsizetype start = line.size();
    while (start > 0 && line[start - 1] == u'#')
        --start;
    // A line with no trailing hashes, or whose run already follows a backslash, is returned as it
    // is. "C#" becomes "C\#".
    if (start == line.size() || (start > 0 && line[start - 1] == u'\\'))
        return line;
    return line.left(start) + u'\\' + line.mid(start);
}

} // namespace zorel::editor::format
