#include "editor/format/detail/costly_tables.h"

#include <cmark-gfm.h>

#include <vector>

namespace zorel::editor::format {

namespace {

// Cells a table may have beyond one for each byte of its text.
constexpr qsizetype freeCells = 10000;

struct Line {
    qsizetype start;
    qsizetype end; // before the line ending
};

std::vector<Line> splitLines(const QByteArray& text) {
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const qsizetype next = end + 1;
        if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back({start, end});
        start = next;
    }
    return lines;
}

// Where a line's content starts behind quote markers and indentation.
qsizetype contentStart(const QByteArray& text, const Line& line) {
    qsizetype pos = line.start;
    while (pos < line.end && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '>'))
        ++pos;
    return pos;
}

bool isBlank(const QByteArray& text, const Line& line) {
    return contentStart(text, line) == line.end;
}

// The columns of a line that may be a table's delimiter row ("|---|:-:|"), 0 for any
// other line.
qsizetype delimiterColumns(const QByteArray& text, const Line& line) {
    qsizetype columns = 0;
    bool pipe = false;
    bool inDashes = false;
    for (qsizetype pos = contentStart(text, line); pos < line.end; ++pos) {
        const char c = text[pos];
        if (c == '-') {
            columns += !inDashes;
            inDashes = true;
            continue;
        }
        inDashes = false;
        if (c == '|')
            pipe = true;
        else if (c != ':' && c != ' ' && c != '\t')
            return 0;
    }
    return pipe ? columns : 0;
}

struct CostlyTable {
    int delimiterLine; // 0-based
};

// The lines of the text that stand in paragraphs when tables are not known: a delimiter row
// in a code block or an HTML block is text, and stays as it is.
std::vector<bool> paragraphLines(const QByteArray& text, size_t lineCount) {
    std::vector<bool> inParagraph(lineCount, false);
    cmark_node* root = cmark_parse_document(text.constData(), size_t(text.size()), 0);
    cmark_iter* iter = cmark_iter_new(root);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_PARAGRAPH)
            continue;
        for (int line = cmark_node_get_start_line(node);
             line <= cmark_node_get_end_line(node) && line <= int(lineCount); ++line)
            if (line >= 1)
                inParagraph[size_t(line - 1)] = true;
        cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
    }
    cmark_iter_free(iter);
    cmark_node_free(root);
    return inParagraph;
}

} // namespace

QByteArray withoutCostlyTables(const QByteArray& utf8) {
    if (!utf8.contains('|'))
        return utf8;
    const std::vector<Line> lines = splitLines(utf8);
    std::vector<CostlyTable> costly;
    for (size_t i = 1; i < lines.size(); ++i) {
        const qsizetype columns = delimiterColumns(utf8, lines[i]);
        if (columns < 2 || isBlank(utf8, lines[i - 1]))
            continue;
        size_t last = i;
        while (last + 1 < lines.size() && !isBlank(utf8, lines[last + 1]))
            ++last;
        const qsizetype rows = qsizetype(last - i) + 1; // the header among them
        const qsizetype bytes = lines[last].end - lines[i - 1].start;
        if (columns * rows > bytes + freeCells)
            costly.push_back({int(i)});
        i = last;
    }
    if (costly.empty())
        return utf8;

    const std::vector<bool> inParagraph = paragraphLines(utf8, lines.size());
    QByteArray result = utf8;
    // From the end, so that the positions before stay valid.
    for (auto it = costly.rbegin(); it != costly.rend(); ++it) {
        const Line& line = lines[size_t(it->delimiterLine)];
        if (!inParagraph[size_t(it->delimiterLine)])
            continue;
        const qsizetype pipe = utf8.indexOf('|', contentStart(utf8, line));
        const qsizetype dash = utf8.indexOf('-', pipe);
        if (pipe < 0 || dash < 0 || dash >= line.end)
            continue;
        result.insert(dash, '\\');
    }
    return result;
}

} // namespace zorel::editor::format
