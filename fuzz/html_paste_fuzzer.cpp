// Reads any text as pasted HTML and writes the document as a note.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_writer.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorel::editor::format;
    writeMarkdown(documentFromHtml(zorel::fuzz::textOf(data, size)));
    return 0;
}
