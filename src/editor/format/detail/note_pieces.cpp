#include "editor/format/detail/note_pieces.h"

#include "editor/format/detail/byte_search.h"
#include "editor/format/detail/cmark_parser.h"
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/parsed_note.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

namespace zorel::editor::format {

namespace {

// Where the line after the one that starts at `start` starts (the note's size after its last).
qsizetype nextLineStart(QByteArrayView utf8, qsizetype start) {
    const void* lineFeed = std::memchr(utf8.data() + start, '\n', size_t(utf8.size() - start));
    return lineFeed ? static_cast<const char*>(lineFeed) - utf8.data() + 1 : utf8.size();
}

// The lines of the prepared note end with "\n" or "\r\n" (a lone "\r" is a line feed there).
bool isBlankLine(QByteArrayView line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Whether a line that begins so, after a blank line, begins a block of the note's own and
// does not go on with a block before it: no list item or code goes on at the margin, but a
// line that begins with white space, a list marker or a digit may be one. Only the note's
// first line may begin with a byte order mark, which cmark skips.
bool beginsAtMargin(QByteArrayView line) {
    if (line.isEmpty() || line.startsWith("\xEF\xBB\xBF"))
        return false;
    const char c = line.front();
    return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '-' || c == '+' || c == '*' ||
             (c >= '0' && c <= '9'));
}

// The first line at or after `from` that may begin a run: at the margin after a blank line.
// The note's size where there is none.
qsizetype nextRunStart(QByteArrayView utf8, qsizetype from) {
    if (from >= utf8.size())
        return utf8.size();
    // From the line before the one that holds `from`, to see whether that one is blank.
    qsizetype line = from;
    while (line > 0 && utf8[line - 1] != '\n')
        --line;
    if (line > 0)
        --line;
    while (line > 0 && utf8[line - 1] != '\n')
        --line;
    bool afterBlank = false;
    while (line < utf8.size()) {
        const qsizetype next = nextLineStart(utf8, line);
        const QByteArrayView text = utf8.sliced(line, next - line);
        if (afterBlank && line >= from && beginsAtMargin(text))
            return line;
        afterBlank = isBlankLine(text);
        line = next;
    }
    return utf8.size();
}

// The line of a fence that closes a code block opened by `length` or more of `fence`: up to
// three spaces, the fence, white space.
bool isClosingFence(QByteArrayView line, int length, char fence) {
    qsizetype pos = 0;
    while (pos < 3 && pos < line.size() && line[pos] == ' ')
        ++pos;
    const qsizetype fenceStart = pos;
    while (pos < line.size() && line[pos] == fence)
        ++pos;
    return pos - fenceStart >= length && isBlankLine(line.sliced(pos));
}

// Where the fenced code block that opens on the run's line `openingLine` (from 1) is closed:
// the start of the line after its closing fence, or the run's size where it is left open.
qsizetype fenceEnd(QByteArrayView run, int openingLine, int length, char fence) {
    qsizetype line = 0;
    for (int number = 1; number <= openingLine && line < run.size(); ++number)
        line = nextLineStart(run, line);
    while (line < run.size()) {
        const qsizetype next = nextLineStart(run, line);
        if (isClosingFence(run.sliced(line, next - line), length, fence))
            return next;
        line = next;
    }
    return run.size();
}

// How the parse of a run that ends after a blank line, before a line at the margin, shows
// where its last block ends.
enum class LastBlock {
    Closed, // the blank line ended it, or it ended before: the next line begins a block
    Open,   // it may go on after the run
};

struct RunEnd {
    LastBlock lastBlock;
    // For a block that may go on: where the first line after its end begins in the rest of
    // the note (the note's size where it never ends), or none where that is not known.
    std::optional<qsizetype> resumeAt = std::nullopt;
};

bool startsWithCaseless(QByteArrayView text, QByteArrayView start) {
    return text.size() >= start.size() &&
           text.first(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

// Where one of the ends first occurs in the text from `from`, letter case aside; -1 where none
// does. Each end begins with a character that is no letter.
qsizetype indexOfAnyCaseless(QByteArrayView text, const std::vector<QByteArrayView>& ends,
                             qsizetype from = 0) {
    qsizetype first = -1;
    for (const QByteArrayView end : ends) {
        for (qsizetype pos = text.indexOf(end.front(), from);
             pos >= 0 && (first < 0 || pos < first); pos = text.indexOf(end.front(), pos + 1)) {
            if (startsWithCaseless(text.sliced(pos), end)) {
                first = pos;
                break;
            }
        }
    }
    return first;
}

// What ends raw HTML that begins so: a script, pre, style or textarea element, a comment, a
// processing instruction, a declaration and CDATA go on over blank lines until a line holds
// their end. None for any other, which ends at a blank line.
std::vector<QByteArrayView> htmlBlockEnds(QByteArrayView html) {
    while (!html.isEmpty() && (html.front() == ' ' || html.front() == '\t'))
        html = html.sliced(1);
    for (const char* name : {"<script", "<pre", "<style", "<textarea"}) {
        if (!startsWithCaseless(html, name))
            continue;
        const QByteArrayView after = html.sliced(qsizetype(std::strlen(name)));
        if (after.isEmpty() || after.front() == ' ' || after.front() == '\t' ||
            after.front() == '>' || after.front() == '\n' || after.front() == '\r')
            return {"</script>", "</pre>", "</style>", "</textarea>"};
    }
    if (html.startsWith("<!--"))
        return {"-->"};
    if (html.startsWith("<?"))
        return {"?>"};
    if (startsWithCaseless(html, "<![CDATA[")) // cmark takes "<![cdata[" too
        return {"]]>"};
    if (html.startsWith("<!") && html.size() > 2 &&
        std::isalpha(static_cast<unsigned char>(html[2])))
        return {">"};
    return {};
}

// Raw HTML that holds its end, or ends at the blank line; otherwise where it ends in the rest
// of the note.
RunEnd htmlRunEnd(QByteArrayView html, QByteArrayView utf8, qsizetype end) {
    const std::vector<QByteArrayView> ends = htmlBlockEnds(html);
    if (ends.empty() || indexOfAnyCaseless(html, ends) >= 0)
        return {LastBlock::Closed};
    const qsizetype found = indexOfAnyCaseless(utf8, ends, end);
    return {LastBlock::Open, found < 0 ? utf8.size() : nextLineStart(utf8, found)};
}

// A paragraph, heading, rule, quote, list or table ends at a blank line before a line at the
// margin, and indented code too. A fence ends at its closing fence, and raw HTML that goes on
// over blank lines where a line holds its end, if the run holds that.
RunEnd runEnd(const ParsedNote& run, QByteArrayView utf8, qsizetype start, qsizetype end) {
    cmark_node* last = cmark_node_last_child(run.root.get());
    if (!last)
        return {LastBlock::Closed}; // blank lines alone
    switch (cmark_node_get_type(last)) {
    case CMARK_NODE_PARAGRAPH:
    case CMARK_NODE_HEADING:
    case CMARK_NODE_THEMATIC_BREAK:
    case CMARK_NODE_BLOCK_QUOTE:
    case CMARK_NODE_LIST:
        return {LastBlock::Closed};
    case CMARK_NODE_HTML_BLOCK:
        return htmlRunEnd(cmark_node_get_literal(last), utf8, end);
    case CMARK_NODE_CUSTOM_BLOCK: {
        // Kept as source (SourceKeeper): a table, or raw HTML.
        const auto* kept = static_cast<const KeptSource*>(cmark_node_get_user_data(last));
        if (kept && kept->kind == "table")
            return {LastBlock::Closed};
        if (kept && kept->kind == "html")
            return htmlRunEnd(kept->text, utf8, end);
        return {LastBlock::Open};
    }
    case CMARK_NODE_CODE_BLOCK: {
        int length = 0;
        int offset = 0;
        char fence = 0;
        if (!cmark_node_get_fenced(last, &length, &offset, &fence))
            return {LastBlock::Closed};
        const qsizetype closedAt =
            fenceEnd(utf8.sliced(start), cmark_node_get_start_line(last), length, fence);
        if (closedAt <= end - start)
            return {LastBlock::Closed};
        return {LastBlock::Open, start + closedAt};
    }
    default:
        return {LastBlock::Open};
    }
}

// Parses the note a run at a time and hands each run's parse, start and end to `take`,
// which returns false to stop. A run ends before a line that begins a block after a blank line, at
// least `pieceBytes` from its start, once the run's own parse shows that its last block ended
// there: the blocks after it are then parsed as the whole note's parse has them. The run's
// parse is done again with more lines where its last block may go on. False where the note
// has no such line, or `take` stopped.
template <typename Take> bool forEachRun(const QByteArray& utf8, qsizetype pieceBytes, Take take) {
    // A reference definition serves links anywhere in the note, and footnotes are read with
    // the whole note's definitions in view (footnotes.h).
    if (containsBytes(utf8, "]:") || containsBytes(utf8, "[^"))
        return false;
    const QByteArrayView bytes(utf8);
    if (nextRunStart(bytes, pieceBytes) == utf8.size())
        return false;
    for (qsizetype start = 0; start < utf8.size();) {
        qsizetype end = nextRunStart(bytes, start + pieceBytes);
        while (true) {
            if (start == 0 && end == utf8.size())
                return false; // no cut: the note is read whole
            // The run's bytes where they stand in the note, which outlives the run's parse.
            std::unique_ptr<ParsedNote> run = parsePreparedSource(
                QByteArray::fromRawData(utf8.constData() + start, end - start));
            const RunEnd ended =
                end == utf8.size() ? RunEnd{LastBlock::Closed} : runEnd(*run, bytes, start, end);
            if (ended.lastBlock == LastBlock::Closed) {
                if (!take(std::move(run), start, end))
                    return false;
                break;
            }
            // Parsed again up to where its last block ends, or else with twice the bytes, so
            // that a note no run can be cut from is parsed in about twice its time, not a
            // run's time for every blank line.
            end = nextRunStart(bytes, ended.resumeAt ? std::max(*ended.resumeAt, end + 1)
                                                     : end + (end - start));
        }
        start = end;
    }
    return true;
}

} // namespace

std::vector<qsizetype> pieceStarts(const QByteArray& utf8, qsizetype pieceBytes) {
    std::vector<qsizetype> cuts;
    const bool cut =
        forEachRun(utf8, pieceBytes, [&](std::unique_ptr<ParsedNote>, qsizetype start, qsizetype) {
            if (start > 0)
                cuts.push_back(start);
            return true;
        });
    return cut ? cuts : std::vector<qsizetype>{};
}

std::optional<Node> readInPieces(const QByteArray& utf8, qsizetype pieceBytes) {
    HtmlTreeDocumentReader reader(CodeSpaces::Kept);
    // Each run's tree is built in the memory of the one before: a long note's runs take and
    // give back the same arrays instead of fresh ones, which the heap may have returned.
    HtmlTree spare;
    const bool read =
        forEachRun(utf8, pieceBytes, [&](std::unique_ptr<ParsedNote> run, qsizetype, qsizetype) {
            std::optional<HtmlTree> tree = run->htmlTree(std::move(spare));
            // cmark's tree goes before the document grows: its arena's blocks are kept for
            // the next run.
            run.reset();
            if (!tree)
                return false;
            reader.read(*tree);
            spare = *std::move(tree);
            return true;
        });
    // The blocks kept for the next run are as many as the largest run took; a long note's
    // are not kept beside its document.
    CmarkArena::releaseKeptBlocks();
    if (!read)
        return std::nullopt;
    return reader.finish();
}

std::optional<Node> readRuns(const QByteArray& utf8, const std::vector<qsizetype>& cuts) {
    HtmlTreeDocumentReader reader(CodeSpaces::Kept);
    for (size_t i = 0; i <= cuts.size(); ++i) {
        const qsizetype start = i == 0 ? 0 : cuts[i - 1];
        const qsizetype end = i == cuts.size() ? utf8.size() : cuts[i];
        std::optional<HtmlTree> tree =
            parsePreparedSource(utf8.sliced(start, end - start))->htmlTree();
        if (!tree)
            return std::nullopt;
        reader.read(*tree);
    }
    // The blocks kept for the next run are as many as the largest run took; a long note's
    // are not kept beside its document.
    CmarkArena::releaseKeptBlocks();
    return reader.finish();
}

} // namespace zorel::editor::format
