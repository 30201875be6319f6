#include "editor/format/detail/costly_paragraphs.h"

#include "editor/format/detail/cmark_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

namespace zorel::editor::format {

namespace {

// About 5 ns a step: the whole text may take a second, a paragraph that has to be cut is
// cut into pieces of well under 1 ms.
constexpr double textBudget = 2e8;
constexpr double pieceBudget = 4e4;

// The steps cmark may take over a stretch of inline text: a closing bracket walks the
// emphasis delimiters still open before it, and so, in the worst case, does each closing
// delimiter (cmark-gfm 0.29 can lose the lower bound of that search).
double inlineCost(double delimiters, double brackets) {
    return delimiters * (delimiters + brackets);
}

struct Line {
    qsizetype start;
    qsizetype end; // before the line ending
    qsizetype nextStart;
    double delimiters; // "*", "_" and "~"
    double brackets;   // "]"
};

// The characters that make inline parsing costly: emphasis delimiters, closing brackets.
constexpr bool isDelimiter(char c) {
    return (c == '*') | (c == '_') | (c == '~');
}
constexpr bool isClosingBracket(char c) {
    return c == ']';
}

enum ByteClass : unsigned char { Plain, LineEnd, Delimiter, Bracket };
constexpr auto byteClasses = [] {
    std::array<ByteClass, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const char c = char(i);
        table[size_t(i)] = c == '\n' || c == '\r' ? LineEnd
                           : isDelimiter(c)       ? Delimiter
                           : isClosingBracket(c)  ? Bracket
                                                  : Plain;
    }
    return table;
}();

// Lines as cmark counts them: a line ends at "\n", "\r\n" or "\r".
std::vector<Line> splitLines(const QByteArray& text) {
    std::vector<Line> lines;
    lines.reserve(size_t(text.count('\n')) + 1);
    const char* const data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start <= size) {
        Line line{start, start, start, 0, 0};
        qsizetype pos = start;
        for (; pos < size; ++pos) {
            const ByteClass byteClass = byteClasses[uchar(data[pos])];
            if (byteClass == Plain)
                continue;
            if (byteClass == LineEnd)
                break;
            if (byteClass == Bracket)
                ++line.brackets;
            else
                ++line.delimiters;
        }
        line.end = pos;
        if (pos < size && data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
            ++pos;
        line.nextStart = pos + 1;
        lines.push_back(line);
        start = pos + 1;
    }
    return lines;
}

bool isBlank(const QByteArray& text, const Line& line) {
    for (qsizetype pos = line.start; pos < line.end; ++pos)
        if (text[pos] != ' ' && text[pos] != '\t')
            return false;
    return true;
}

struct Block {
    int firstLine; // 0-based, inclusive
    int lastLine;
    double cost;
};

// The stretches between blank lines with their costs: paragraphs never cross a blank line,
// so these bound the cost of every paragraph in them.
std::vector<Block> blankLineStretches(const QByteArray& text, const std::vector<Line>& lines) {
    std::vector<Block> stretches;
    Block stretch{-1, -1, 0};
    double delimiters = 0;
    double brackets = 0;
    auto close = [&] {
        if (stretch.firstLine >= 0) {
            stretch.cost = inlineCost(delimiters, brackets);
            stretches.push_back(stretch);
        }
        stretch = {-1, -1, 0};
        delimiters = brackets = 0;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isBlank(text, lines[i])) {
            close();
            continue;
        }
        if (stretch.firstLine < 0)
            stretch.firstLine = int(i);
        stretch.lastLine = int(i);
        delimiters += lines[i].delimiters;
        brackets += lines[i].brackets;
    }
    close();
    return stretches;
}

// The lines of the costliest blocks, as many as it takes to bring the rest within budget.
std::vector<Block> costliest(std::vector<Block> blocks) {
    double total = 0;
    for (const Block& block : blocks)
        total += block.cost;
    std::sort(blocks.begin(), blocks.end(),
              [](const Block& a, const Block& b) { return a.cost > b.cost; });
    std::vector<Block> chosen;
    for (const Block& block : blocks) {
        if (total <= textBudget)
            break;
        total -= block.cost;
        chosen.push_back(block);
    }
    return chosen;
}

// A line starting with text (not indented, not a quote or HTML) is a paragraph, a heading
// or a list item by itself.
bool isTextLine(const QByteArray& text, const Line& line) {
    return line.end > line.start && !std::strchr(" \t<>", text[line.start]);
}

// The text with what makes inline parsing costly taken out and the block structure kept:
// closing brackets become letters, and so do emphasis delimiters after the markers that
// open a line (indentation, quote and list markers, rules and fences).
QByteArray withoutCostlyInlines(QByteArray text) {
    bool lineStart = true;
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            lineStart = true;
            continue;
        }
        if (lineStart && std::strchr(" \t>-+*_~`=#.)0123456789", c) && c != '\0')
            continue;
        lineStart = false;
        if (isDelimiter(c) || isClosingBracket(c))
            c = 'a';
    }
    return text;
}

// The paragraphs and headings of the text, found by a parse in which no link or emphasis
// can close (and so none of the costly walks happens); closing brackets only ever shorten
// a paragraph, by link reference definitions, so the lines found cover the real ones.
std::vector<Block> inlineBlocks(const QByteArray& text, const std::vector<Line>& lines) {
    CmarkParser parser;
    CmarkTree root = parser.parse(withoutCostlyInlines(text));
    std::vector<Block> blocks;
    cmark_iter* iter = cmark_iter_new(root.get());
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(node);
        if (event != CMARK_EVENT_ENTER ||
            (type != CMARK_NODE_PARAGRAPH && type != CMARK_NODE_HEADING))
            continue;
        Block block{std::max(0, cmark_node_get_start_line(node) - 1),
                    std::min(int(lines.size()) - 1, cmark_node_get_end_line(node) - 1), 0};
        double delimiters = 0;
        double brackets = 0;
        for (int i = block.firstLine; i <= block.lastLine; ++i) {
            delimiters += lines[size_t(i)].delimiters;
            brackets += lines[size_t(i)].brackets;
        }
        block.cost = inlineCost(delimiters, brackets);
        blocks.push_back(block);
        cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
    }
    cmark_iter_free(iter);
    return blocks;
}

class PieceWriter {
public:
    explicit PieceWriter(const QByteArray& text) : m_text(text) { m_result.reserve(text.size()); }

    void copyLine(const Line& line) {
        m_result += m_text.mid(line.start, line.nextStart - line.start);
    }

    // Copies a line of a costly block, starting a new paragraph wherever the piece so far
    // has used its budget: before the line, or at a space inside it.
    void copyLineInPieces(const Line& line) {
        if (inlineCost(m_delimiters + line.delimiters, m_brackets + line.brackets) > pieceBudget &&
            (m_delimiters > 0 || m_brackets > 0)) {
            m_result += '\n';
            m_delimiters = m_brackets = 0;
        }
        for (qsizetype pos = line.start; pos < line.end; ++pos) {
            const char c = m_text[pos];
            if (isDelimiter(c))
                ++m_delimiters;
            else if (isClosingBracket(c))
                ++m_brackets;
            // Cut at a space, or in a line without spaces before any ASCII punctuation (never
            // inside a multibyte character).
            const double cost = inlineCost(m_delimiters, m_brackets);
            const bool punctuation = c > ' ' && c < 0x7f && !std::isalnum(uchar(c));
            if ((c == ' ' && cost > pieceBudget) || (punctuation && cost > 4 * pieceBudget)) {
                m_result += "\n\n";
                m_delimiters = m_brackets = 0;
                if (c == ' ')
                    continue;
            }
            m_result += c;
        }
        m_result += m_text.mid(line.end, line.nextStart - line.end);
    }

    void endBlock() { m_delimiters = m_brackets = 0; }
    QByteArray result() && { return std::move(m_result); }

private:
    const QByteArray& m_text;
    QByteArray m_result;
    double m_delimiters = 0;
    double m_brackets = 0;
};

// Whether the whole text is within budget. Its cost bounds that of every paragraph in it:
// most notes are far within, and need no look at their lines.
bool withinBudget(const QByteArray& text) {
    qint64 delimiters = 0;
    qint64 brackets = 0;
    for (const char c : text) {
        delimiters += isDelimiter(c);
        brackets += isClosingBracket(c);
    }
    return inlineCost(double(delimiters), double(brackets)) <= textBudget;
}

// Whether the stretches between blank lines are within budget together, found in one pass
// without holding the lines: the sum is the one blankLineStretches' costs add up to, and a
// long note whose delimiters are spread over many paragraphs needs nothing more. Line ends
// are found with memchr and each line's delimiters counted in a loop without branches, as
// this pass runs over every long note.
bool stretchesWithinBudget(const QByteArray& text) {
    const std::string_view all(text.constData(), size_t(text.size()));
    double total = 0;
    double delimiters = 0;
    double brackets = 0;
    bool inStretch = false;
    for (size_t start = 0; start <= all.size();) {
        size_t end = std::min(all.find('\n', start), all.size());
        // A carriage return ends a line too.
        if (const size_t carriageReturn = all.substr(start, end - start).find('\r');
            carriageReturn != std::string_view::npos)
            end = start + carriageReturn;
        const std::string_view line = all.substr(start, end - start);
        int lineDelimiters = 0;
        int lineBrackets = 0;
        for (const char c : line) {
            lineDelimiters += isDelimiter(c);
            lineBrackets += isClosingBracket(c);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            if (inStretch)
                total += inlineCost(delimiters, brackets);
            inStretch = false;
            delimiters = brackets = 0;
        } else {
            inStretch = true;
            delimiters += lineDelimiters;
            brackets += lineBrackets;
        }
        const bool crlf = end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    if (inStretch)
        total += inlineCost(delimiters, brackets);
    return total <= textBudget;
}

} // namespace

QByteArray splitCostlyParagraphs(const QByteArray& utf8) {
    if (withinBudget(utf8) || stretchesWithinBudget(utf8))
        return utf8;
    const std::vector<Line> lines = splitLines(utf8);
    std::vector<Block> toCut = costliest(blankLineStretches(utf8, lines));
    if (toCut.empty())
        return utf8;
    // A stretch of several lines may be a table or a list, each of whose cells or items is
    // cheap: only a parse tells. A stretch of one text line is what it costs.
    const bool singleTextLines = std::all_of(toCut.begin(), toCut.end(), [&](const Block& b) {
        return b.firstLine == b.lastLine && isTextLine(utf8, lines[size_t(b.firstLine)]);
    });
    if (!singleTextLines)
        toCut = costliest(inlineBlocks(utf8, lines));
    std::vector<char> cutLine(lines.size(), 0);
    for (const Block& block : toCut)
        for (int i = block.firstLine; i <= block.lastLine; ++i)
            cutLine[size_t(i)] = 1;

    PieceWriter writer(utf8);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (cutLine[i])
            writer.copyLineInPieces(lines[i]);
        else
            writer.copyLine(lines[i]);
        if (!cutLine[i] || i + 1 == lines.size() || !cutLine[i + 1])
            writer.endBlock();
    }
    return std::move(writer).result();
}

} // namespace zorel::editor::format
