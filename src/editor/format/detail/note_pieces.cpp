#include "editor/format/detail/note_pieces.h"

#include "editor/format/detail/byte_search.h"
#include "editor/format/detail/cmark_parser.h"
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/parsed_note.h"

#include <cstring>

namespace zorel::editor::format {

namespace {

// The offset where each line starts, as cmark counts lines: a line ends at "\n", "\r\n" or
// "\r". Line n (from 1) starts at starts[n - 1].
std::vector<qsizetype> lineStarts(const QByteArray& utf8) {
    std::vector<qsizetype> starts{0};
    const qsizetype size = utf8.size();
    const char* data = utf8.constData();
    // Most notes end their lines with "\n" alone: those are found a line at a time.
    if (!std::memchr(data, '\r', size_t(size))) {
        for (const char* end = data;
             (end = static_cast<const char*>(std::memchr(end, '\n', size_t(data + size - end))));)
            starts.push_back(++end - data);
        return starts;
    }
    for (qsizetype pos = 0; pos < size; ++pos) {
        const char c = utf8[pos];
        if (c == '\r' && pos + 1 < size && utf8[pos + 1] == '\n')
            ++pos;
        if (c == '\n' || c == '\r')
            starts.push_back(pos + 1);
    }
    return starts;
}

bool isBlankLine(const QByteArray& utf8, qsizetype start, qsizetype end) {
    for (qsizetype pos = start; pos < end; ++pos)
        if (utf8[pos] != ' ' && utf8[pos] != '\t' && utf8[pos] != '\n' && utf8[pos] != '\r')
            return false;
    return true;
}

// The line numbers where the top-level blocks of the note start. cmark gives no tree before
// the inlines of every block are parsed, which is what a cut is to spare: the block parse
// alone is run, and the document node is found through an extension that opens no block but
// sees the containers that lines are matched against. The blocks before the document's last
// two are counted and freed as the parse goes, so that the pass holds a few blocks of the
// note at a time, not the note's whole tree: a line opens at most one block in the
// document, and the block before it is closed only after that, so that the last two may
// still be written to.
std::vector<int> topLevelStartLines(const QByteArray& utf8) {
    struct Seen {
        cmark_node* document = nullptr;
        std::vector<int> lines;

        void takeClosedBlocks() {
            while (cmark_node* block = cmark_node_first_child(document)) {
                const cmark_node* last = cmark_node_last_child(document);
                if (block == last || cmark_node_next(block) == last)
                    return;
                lines.push_back(cmark_node_get_start_line(block));
                cmark_node_free(block);
            }
        }
    } seen;
    cmark_syntax_extension* observer = cmark_syntax_extension_new("zorel-block-observer");
    cmark_syntax_extension_set_private(observer, &seen, nullptr);
    cmark_syntax_extension_set_open_block_func(
        observer,
        [](cmark_syntax_extension* extension, int, cmark_parser*, cmark_node* container,
           unsigned char*, int) -> cmark_node* {
            auto* state = static_cast<Seen*>(cmark_syntax_extension_get_private(extension));
            if (!state->document) {
                while (cmark_node_parent(container))
                    container = cmark_node_parent(container);
                state->document = container;
            }
            state->takeClosedBlocks();
            return nullptr;
        });
    {
        CmarkParser blocks(CmarkParser::Memory::Heap);
        cmark_parser_attach_syntax_extension(blocks.get(), observer);
        cmark_parser_feed(blocks.get(), utf8.constData(), size_t(utf8.size()));
        // A last line without a line ending waits for more text: it is ended here.
        if (!utf8.endsWith('\n') && !utf8.endsWith('\r'))
            cmark_parser_feed(blocks.get(), "\n", 1);
        if (seen.document)
            for (cmark_node* block = cmark_node_first_child(seen.document); block;
                 block = cmark_node_next(block))
                seen.lines.push_back(cmark_node_get_start_line(block));
    } // the parser goes first: it holds the extension
    cmark_syntax_extension_free(cmark_get_default_mem_allocator(), observer);
    return std::move(seen.lines);
}

} // namespace

std::vector<qsizetype> pieceStarts(const QByteArray& utf8, qsizetype pieceBytes) {
    // A reference definition serves links anywhere in the note, and footnotes are read with
    // the whole note's definitions in view (footnotes.h).
    if (containsBytes(utf8, "]:") || containsBytes(utf8, "[^"))
        return {};
    const std::vector<qsizetype> starts = lineStarts(utf8);
    std::vector<qsizetype> cuts;
    qsizetype pieceStart = 0;
    for (const int line : topLevelStartLines(utf8)) {
        if (line < 2 || line > qsizetype(starts.size()))
            continue;
        const qsizetype start = starts[size_t(line - 1)];
        if (start - pieceStart < pieceBytes ||
            !isBlankLine(utf8, starts[size_t(line - 2)], start) ||
            // Only the note's first line may begin with a byte order mark, which cmark skips.
            QByteArrayView(utf8).sliced(start).startsWith("\xEF\xBB\xBF"))
            continue;
        cuts.push_back(start);
        pieceStart = start;
    }
    return cuts;
}

std::optional<Node> readInPieces(const QByteArray& utf8, qsizetype pieceBytes) {
    const std::vector<qsizetype> cuts = pieceStarts(utf8, pieceBytes);
    if (cuts.empty())
        return std::nullopt;
    return readRuns(utf8, cuts);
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
