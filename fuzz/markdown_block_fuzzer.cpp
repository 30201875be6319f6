// Reads any text as a note and writes it back: nothing may crash, hang or read out of bounds.
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorel::editor::format;
    writeMarkdown(readMarkdown(zorel::fuzz::textOf(data, size)));
    return 0;
}
