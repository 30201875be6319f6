// A note reaches its final form on its first save: for any text x, fmt(fmt(x)) = fmt(x),
// where fmt writes back what it reads. Pasted HTML saved as a note reaches it as well.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace {

QString fmt(const QString& markdown) {
    using namespace zorel::editor::format;
    return writeMarkdown(readMarkdown(markdown));
}

void expectFinal(const char* what, const QString& once) {
    const QString twice = fmt(once);
    if (twice == once)
        return;
    std::fprintf(stderr,
                 "%s: the second save changed the text\n--- first save:\n%s\n--- second:\n%s\n",
                 what, once.toUtf8().constData(), twice.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zorel::editor::format;
    const QString text = zorel::fuzz::textOf(data, size);
    expectFinal("markdown", fmt(text));
    expectFinal("pasted HTML", writeMarkdown(documentFromHtml(text)));
    return 0;
}
