// One typed character on a large note: the transaction, its application (with the
// invariants), the mapped selection and the history record. Reports the bytes allocated
// per character, which bounds what a change adds beyond the shared document.
#include "editor/model/editor_state.h"
#include "editor/model/history.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<long long> allocatedBytes{0};
std::atomic<long long> liveBytes{0};

void release(void* p) {
    if (p)
        liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)),
                            std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}

using namespace zorel::editor;

namespace {

Node paragraph(const QString& text, const MarkSet& marks = {}) {
    return Node::create(NodeType::Paragraph, {}, Fragment::from(Node::text(text, marks)));
}

// About 100 KB of text in about 2,000 blocks: paragraphs with some bold, headings, lists
// and code blocks, as a long note has them.
Node largeNote() {
    const QString sentence = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    std::vector<Node> blocks;
    for (int i = 0; blocks.size() < 2000; ++i) {
        if (i % 25 == 0) {
            blocks.push_back(
                Node::create(NodeType::Heading, {{"level", 2}},
                             Fragment::from(Node::text(QStringLiteral("Section %1").arg(i)))));
        } else if (i % 25 == 7) {
            std::vector<Node> items;
            for (int k = 0; k < 3; ++k)
                items.push_back(Node::create(NodeType::ListItem, {},
                                             Fragment::from(paragraph(sentence.left(40)))));
            blocks.push_back(Node::create(NodeType::BulletList, {}, Fragment(items)));
        } else if (i % 25 == 13) {
            blocks.push_back(
                Node::create(NodeType::CodeBlock, {},
                             Fragment::from(Node::text(QStringLiteral("int x = 1;\nreturn x;")))));
        } else {
            std::vector<Node> runs{
                Node::text(sentence),
                Node::text(QStringLiteral("bold words"), {Mark::create(MarkType::Bold)})};
            blocks.push_back(Node::create(NodeType::Paragraph, {}, Fragment(runs)));
        }
    }
    blocks.push_back(paragraph(QStringLiteral("end")));
    return Node::create(NodeType::Doc, {}, Fragment(blocks));
}

void BM_TypeCharacter(benchmark::State& bench) {
    const Node doc = largeNote();
    // The cursor in the middle of the note, inside a paragraph's text.
    int middle = 0;
    for (int i = 0; i < doc.childCount() / 2; ++i)
        middle += doc.child(i).nodeSize();
    while (doc.child(doc.resolve(middle).index(0)).type() != NodeType::Paragraph)
        middle += doc.child(doc.resolve(middle).index(0)).nodeSize();
    EditorState state = EditorState::create(doc, Selection::cursor(doc, middle + 10));
    qint64 now = 0;
    History history([&] { return now; });

    long long bytes = 0;
    long long characters = 0;
    const long long liveBefore = liveBytes.load();
    for (auto _ : bench) {
        now += 120;
        const long long before = allocatedBytes.load(std::memory_order_relaxed);
        Transaction tr = state.tr();
        tr.insertText(QStringLiteral("x"));
        auto applied = state.applyTransaction(std::move(tr));
        history.record(applied.transaction);
        state = std::move(applied.state);
        bytes += allocatedBytes.load(std::memory_order_relaxed) - before;
        ++characters;
    }
    bench.counters["blocks"] = doc.childCount();
    bench.counters["text_kb"] = double(doc.textContent().size()) / 1024.0;
    bench.counters["alloc_bytes_per_char"] = double(bytes) / double(characters);
    // What stays allocated: the new path of nodes, the state and the history's inverted
    // steps, none of which may grow with the document.
    bench.counters["retained_bytes_per_char"] =
        double(liveBytes.load() - liveBefore) / double(characters);
}
// A fixed number of characters per run, so the paragraph typed into stays a plausible size.
BENCHMARK(BM_TypeCharacter)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
