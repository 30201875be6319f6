// Reads any text as the link dialog does, as content to insert at the selection.
#include "editor/format/markdown_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorel::editor::format::readMarkdownInline(zorel::fuzz::textOf(data, size));
    return 0;
}
