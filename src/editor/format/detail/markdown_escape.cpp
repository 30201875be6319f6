#include "editor/format/detail/markdown_escape.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

namespace zorel::editor::format {

namespace {

bool isAsciiLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The characters text escaping looks at; text without any of them is kept as it is.
constexpr auto escapedCharacters = [] {
    std::array<bool, 128> table{};
    for (const char c : std::string_view("<>`*\\~[]_&"))
        table[std::size_t(c)] = true;
    return table;
}();

bool needsEscaping(QChar c) {
    return c.unicode() < 128 && escapedCharacters[c.unicode()];
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isAsciiHexDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Whether the text starts with what markdown reads as a character reference: "&#" and 1 to
// 7 digits, "&#x" and 1 to 6 hexadecimal digits, or "&", a letter and up to 31 letters or
// digits; then ";".
bool startsWithEntityReference(QStringView text) {
    // The characters from `from` on, at most `most` of them, that `belongs` takes in, then ";".
    auto runThenSemicolon = [&](qsizetype from, int least, int most, auto belongs) {
        qsizetype end = from;
        while (end < text.size() && end - from < most && belongs(text[end]))
            ++end;
        return end - from >= least && end < text.size() && text[end] == u';';
    };
    if (text.size() < 3 || text[0] != u'&')
        return false;
    if (text[1] == u'#') {
        if (text[2] == u'x' || text[2] == u'X')
            return runThenSemicolon(3, 1, 6, isAsciiHexDigit);
        return runThenSemicolon(2, 1, 7, isAsciiDigit);
    }
    return isAsciiLetter(text[1]) &&
           runThenSemicolon(2, 0, 31, [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); });
}

// How many characters escaping may add to the character at most.
int mostAddedBy(QChar c) {
    return c == u'<' || c == u'>' ? 3 : 1; // "&lt;", "&gt;"; a backslash
}

void appendEscaped(QString& out, QStringView text) {
    qsizetype mostAdded = 0;
    for (const QChar c : text)
        if (needsEscaping(c))
            mostAdded += mostAddedBy(c);
    if (mostAdded == 0) {
        out += text;
        return;
    }
    // Written in place into room for the most it can take, as appending a character or a few
    // at a time costs more than the characters.
    const qsizetype start = out.size();
    out.resize(start + text.size() + mostAdded);
    QChar* const begin = out.data() + start;
    QChar* to = begin;
    auto put = [&](QStringView part) { to = std::copy(part.begin(), part.end(), to); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!needsEscaping(c)) {
            *to++ = c;
            continue;
        }
        switch (c.unicode()) {
        case u'<':
            put(u"&lt;");
            break;
        case u'>':
            put(u"&gt;");
            break;
        case u'_':
            // Only an underscore between two letters or digits can neither open nor close
            // emphasis; next to another underscore it may, once that one is escaped.
            if (!(i > 0 && i + 1 < text.size() && isAsciiLetterOrDigit(text[i - 1]) &&
                  isAsciiLetterOrDigit(text[i + 1])))
                *to++ = u'\\';
            *to++ = c;
            break;
        case u'&':
            // Text that looks like an entity reference would read back as its character.
            if (startsWithEntityReference(text.sliced(i)))
                *to++ = u'\\';
            *to++ = c;
            break;
        default: // ` * \ ~ [ ]
            *to++ = u'\\';
            *to++ = c;
            break;
        }
    }
    out.truncate(start + (to - begin));
}

} // namespace

QString encodeEntityStarts(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && startsWithEntityReference(QStringView(text).sliced(i)))
            out += QLatin1String("&amp;");
        else
            out += text[i];
    }
    return out;
}

QString quotedTitle(const QString& title) {
    QString escaped = title;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    escaped = encodeEntityStarts(escaped);
    // A backslash just before the closing quote would let a scanner that takes the longest
    // match read the two as an escaped quote and run on to the next quote on the line (in
    // the next link's title). The last backslash is a reference instead, which nothing after
    // it can unescape.
    if (escaped.endsWith(u'\\'))
        escaped = escaped.chopped(2) + QStringLiteral("&#92;");
    // A line feed starts a line of the paragraph, which could open a block ("1. ", "# ",
    // "===", "<div"), end the paragraph (a blank line) or lose its white space: unless a
    // letter follows, it is written as a reference.
    for (qsizetype at = escaped.indexOf(u'\n'); at >= 0; at = escaped.indexOf(u'\n', at + 1))
        if (at + 1 == escaped.size() || !escaped[at + 1].isLetter())
            escaped.replace(at, 1, QStringLiteral("&#10;"));
    return QStringLiteral(" \"") + escaped + u'"';
}

QString escapeMarkdownText(const QString& text) {
    if (std::none_of(text.begin(), text.end(), needsEscaping))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    appendEscaped(out, text);
    return out;
}

QString escapeAltText(const QString& alt) {
    QString escaped = escapeMarkdownText(alt);
    // A carriage return reads as a line ending too, which reading turns into a line feed.
    if (escaped.contains(u'\n') || escaped.contains(u'\r'))
        escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(u'\r', u'\n')
            .replace(u'\n', QStringLiteral("&#10;"));
    return escaped;
}

void appendEscapedMarkdownText(QString& out, QStringView text) {
    appendEscaped(out, text);
}

QString escapeLineStart(const QString& text, ParagraphLine line) {
    if (text.startsWith(QStringLiteral("+ ")) || text == u"+")
        return u'\\' + text;
    if (text.startsWith(u'-'))
        return u'\\' + text;
    // A later line must neither underline the lines before it nor be a table's delimiter
    // row under them ("|---|", ":--|").
    if (line == ParagraphLine::Continuation &&
        (text.startsWith(u'=') || text.startsWith(u'|') || text.startsWith(u':')))
        return u'\\' + text;
    // Both patterns below need a "#" or a digit.
    if (std::none_of(text.begin(), text.end(),
                     [](QChar c) { return c == u'#' || (c >= u'0' && c <= u'9'); }))
        return text;
    static const QRegularExpression heading(QStringLiteral("^(\\s*)(#{1,6})(\\s|$)"));
    if (const auto match = heading.match(text); match.hasMatch())
        return text.left(match.capturedStart(2)) + u'\\' + text.mid(match.capturedStart(2));
    static const QRegularExpression number(QStringLiteral("^(\\s*)([0-9]+)([.)])(\\s+|$)"));
    if (const auto match = number.match(text); match.hasMatch()) {
        const bool spaced = match.capturedLength(4) > 0;
        return text.left(match.capturedEnd(2)) + u'\\' + match.captured(3) +
               (spaced ? QStringLiteral(" ") : QString()) + text.mid(match.capturedEnd(0));
    }
    return text;
}

qsizetype lineStartEscapeAt(QStringView text) {
    static const QRegularExpression escaped(
        QStringLiteral("^(?:[0-9]+(?=\\\\[.)])|(?=\\\\[-+=|:#]))"));
    const QRegularExpressionMatch match = escaped.match(text);
    return match.hasMatch() ? match.capturedEnd() : -1;
}

namespace {

// The names of the tags that open an HTML block below, in lower case.
constexpr std::array<std::string_view, 66> blockTagNames{
    "address",  "article",  "aside",    "base",       "basefont", "blockquote", "body",   "caption",
    "center",   "col",      "colgroup", "dd",         "details",  "dialog",     "dir",    "div",
    "dl",       "dt",       "fieldset", "figcaption", "figure",   "footer",     "form",   "frame",
    "frameset", "h1",       "h2",       "h3",         "h4",       "h5",         "h6",     "head",
    "header",   "hr",       "html",     "iframe",     "legend",   "li",         "link",   "main",
    "menu",     "menuitem", "nav",      "noframes",   "ol",       "optgroup",   "option", "p",
    "param",    "section",  "source",   "summary",    "table",    "tbody",      "td",     "tfoot",
    "th",       "thead",    "title",    "tr",         "track",    "ul",         "script", "pre",
    "style",    "textarea"};

// Whether the text may open an HTML block at all: the patterns below are costly, and most
// text that starts with "<" is an inline tag. Only a name in ASCII that no block tag has is
// ruled out; anything else (a name with other letters may match one without case) is left to
// the patterns.
bool mayOpenHtmlBlock(QStringView text) {
    if (text.size() < 2 || text[0] != u'<')
        return false;
    const qsizetype nameStart = text[1] == u'/' ? 2 : 1;
    if (nameStart == 1 && (text[1] == u'!' || text[1] == u'?'))
        return true;
    std::array<char, 12> name{};
    size_t length = 0;
    for (qsizetype i = nameStart; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return true;
        if (!isAsciiLetterOrDigit(QChar(c)))
            break;
        if (length == name.size())
            return false; // longer than every name
        name[length++] = char(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    const std::string_view found(name.data(), length);
    return std::find(blockTagNames.begin(), blockTagNames.end(), found) != blockTagNames.end();
}

} // namespace

bool opensHtmlBlockInParagraph(const QString& text) {
    if (!mayOpenHtmlBlock(text))
        return false;
    static const QRegularExpression opener(
        QStringLiteral("^(?:<!--|<\\?|<![A-Za-z]|<!\\[CDATA\\[|<(?:script|pre|style|textarea)"
                       "(?:[\\s>]|$)|</?(?:address|article|aside|base|basefont|blockquote|body|"
                       "caption|center|col|colgroup|dd|details|dialog|dir|div|dl|dt|fieldset|"
                       "figcaption|figure|footer|form|frame|frameset|h[1-6]|head|header|hr|html|"
                       "iframe|legend|li|link|main|menu|menuitem|nav|noframes|ol|optgroup|option|"
                       "p|param|section|source|summary|table|tbody|td|tfoot|th|thead|title|tr|"
                       "track|ul)(?:[\\s>]|/>|$))"),
        QRegularExpression::CaseInsensitiveOption);
    return opener.match(text).hasMatch();
}

namespace {

// Whether a line at the start of a block opens an HTML block there: one that may interrupt a
// paragraph, or any other complete tag alone on the line.
bool opensHtmlBlock(const QString& line) {
    static const QRegularExpression tagAlone(
        QStringLiteral("^(?:<[A-Za-z][A-Za-z0-9-]*(?:\\s+[A-Za-z_:][A-Za-z0-9_.:-]*(?:\\s*=\\s*"
                       "(?:[^\\s\"'=<>`]+|'[^']*'|\"[^\"]*\"))?)*\\s*/?>|</[A-Za-z][A-Za-z0-9-]*"
                       "\\s*>)\\s*$"));
    // A tag alone ends with ">" and white space at most (told from other ASCII only).
    const char16_t last = line.isEmpty() ? u'\0' : line.back().unicode();
    const bool mayBeTagAlone = last >= 0x80 || last == u'>' || last <= u' ';
    return opensHtmlBlockInParagraph(line) || (mayBeTagAlone && tagAlone.match(line).hasMatch());
}

QString firstLine(const QString& text) {
    return text.left(text.indexOf(u'\n'));
}

// "[label]:" at a line's start: a link reference or footnote definition may follow. A link's
// label holds no bracket that no backslash escapes; a footnote's holds no white space.
bool startsDefinition(const QString& line) {
    static const QRegularExpression labelAndColon(
        QStringLiteral("^\\[(?:\\^[^\\] \\t\\r\\n]+|(?:[^\\[\\]\\\\]|\\\\.)*)\\]:"),
        QRegularExpression::DotMatchesEverythingOption);
    return labelAndColon.match(line).hasMatch();
}

} // namespace

QString withParagraphStartKept(const QString& paragraph) {
    if ((paragraph.startsWith(u'<') && opensHtmlBlock(firstLine(paragraph))) ||
        (paragraph.startsWith(u'[') && startsDefinition(paragraph)))
        return u'\f' + paragraph;
    return paragraph;
}

bool tableHeaderOpensOtherBlock(const QString& header) {
    // Lines that open a heading, a quote, a list item, a fence, a rule or a definition.
    static const QRegularExpression opensOtherBlock(
        QStringLiteral("^(?:#{1,6}(?:[ \\t]|$)|>|[-+*](?:[ \\t]|$)|[0-9]{1,9}[.)](?:[ \\t]|$)|"
                       "```|~~~|(?:(?:\\*[ \\t]*){3,}|(?:-[ \\t]*){3,}|(?:_[ \\t]*){3,})$)"));
    return opensOtherBlock.match(header).hasMatch() || startsDefinition(header) ||
           opensHtmlBlock(header);
}

QString withTableStartKept(const QString& table) {
    return tableHeaderOpensOtherBlock(firstLine(table)) ? u'\f' + table : table;
}

QString asParagraphContinuation(const QString& source) {
    if (!source.contains(u'\n'))
        return source;
    static const QRegularExpression startsBlock(
        QStringLiteral("^(?:#{1,6}(?:[ \\t]|$)|[>\\-+*=_:|]|[0-9]{1,9}[.)](?:[ \\t]|$)|"
                       "```|~~~)"));
    const QStringList lines = source.split(u'\n');
    QString out = lines.front();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        out += u'\n';
        qsizetype indent = 0;
        while (indent < lines[i].size() && (lines[i][indent] == u' ' || lines[i][indent] == u'\t'))
            ++indent;
        const QString line = lines[i].sliced(indent);
        if (startsBlock.match(line).hasMatch() || opensHtmlBlockInParagraph(line))
            out += QLatin1String("    ");
        out += line;
    }
    return out;
}

QString escapeHeadingEnd(const QString& line) {
    qsizetype start = line.size();
    while (start > 0 && line[start - 1] == u'#')
        --start;
    if (start == line.size() || (start > 0 && line[start - 1] == u'\\'))
        return line;
    return line.left(start) + u'\\' + line.mid(start);
}

} // namespace zorel::editor::format
