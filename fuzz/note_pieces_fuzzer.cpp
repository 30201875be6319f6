// A long note is read a run of blocks at a time: wherever the runs are cut, the document
// must be the one the whole note reads as. The input is cut before every block it may be
// cut at, so that a note of a few lines already meets the cut logic of a long one.
#include "editor/format/detail/html_tree_reader.h"
#include "editor/format/detail/note_pieces.h"
#include "editor/format/detail/parsed_note.h"
#include "editor/format/html_reader.h"
#include "fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorel::editor;
    using namespace zorel::editor::format;
    const QString text = zorel::fuzz::textOf(data, size);
    // The whole note's C1 controls go through the general HTML parser only with the stand-ins
    // the reader gives them, which the plain reading below leaves out.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'\x80' && c <= u'\x9F'; }))
        return 0;
    const QByteArray utf8 = preparedSource(text);
    const std::optional<Node> pieces = readInPieces(utf8, 1);
    if (!pieces)
        return 0;
    const std::unique_ptr<ParsedNote> note = parsePreparedSource(utf8);
    const std::optional<HtmlTree> tree = note->htmlTree();
    const Node whole = tree ? documentFromHtmlTree(*tree, CodeSpaces::Kept)
                            : documentFromHtmlText(note->html(), CodeSpaces::Kept);
    if (*pieces == whole)
        return 0;
    std::fprintf(stderr, "read in pieces, the note reads as another document:\n%s\n",
                 utf8.constData());
    std::abort();
}
