// Every range of a few varied documents, deleted and replaced with a few slices: the result
// must keep every content rule, and the transform must invert and map positions exactly.
#include "builder.h"
#include "transform_checks.h"

#include "editor/model/transform.h"

#include <gtest/gtest.h>

using namespace zorel::editor;
using namespace zorel::editor::test;

namespace {

// Text nodes must not be empty, every other node's content must pass validContent, and every child
// must pass the same check recursively.
bool keepsContentRules(const Node& node) {
    if (node.isText())
        return !node.textValue().isEmpty();
    if (!Node::validContent(node.type(), node.content()))
        return false;
    for (const Node& child : node.content())
        if (!keepsContentRules(child))
            return false;
    return true;
}

} // namespace

// Each from..to pair over each document, with each slice and with both replace and replaceRange,
// must give a document that keeps the content rules and passes the shared inversion check.
TEST(ReplaceSweepTest, EveryRangeKeepsTheRulesAndInverts) {
    const std::vector<Doc> docs = {
        doc(h1("a"), p("c", strong("d")), ul(li(p("f"), ol(li(p("g"))))), pre("h"), hr(),
            blockquote(p("j"), p("k")), img("x.png"), p()),
        doc(ul(li(p("a")), li(p("b"), blockquote(p("c"))))),
        doc(hr(), p(), blockquote(ul(li(p("a", br(), "b")))), p()),
    };
    // The slice taken here starts inside "xy" and ends inside the heading "wv", so it is open at
    // both ends and carries a whole list between them.
    const Doc source = doc(p("x<a>y"), ul(li(p("z"))), h2("w<b>v"));
    // An empty slice (a plain delete), a flat text slice, the open slice above, and a closed list
    // item that fits only where a list item may stand.
    const std::vector<Slice> slices = {
        Slice(),
        Slice(Fragment::from(Node::text("T")), 0, 0),
        source.node.slice(source.tag("a"), source.tag("b")),
        Slice(Fragment::from(li(p("q")).nodes[0]), 0, 0),
    };
    int checked = 0;
    for (const Doc& d : docs) {
        const int size = d.node.content().size();
        for (int from = 0; from <= size; ++from) {
            for (int to = from; to <= size; ++to) {
                for (size_t s = 0; s < slices.size(); ++s) {
                    // Both entry points run on the same range and slice, so each combination is
                    // checked twice.
                    for (bool range : {false, true}) {
                        Transform tr(d.node);
                        if (range)
                            tr.replaceRange(from, to, slices[s]);
                        else
                            tr.replace(from, to, slices[s]);
                        // Labels a failure with its range, slice index and which call was used.
                        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to) + " slice " +
                                     std::to_string(s) + " range " + std::to_string(range));
                        ASSERT_TRUE(keepsContentRules(tr.doc()));
                        expectInvertible(tr);
                        ++checked;
                    }
                }
            }
        }
    }
    // A floor on the count confirms the loops actually ran across the documents.
    EXPECT_GT(checked, 5000);
}

// For each range of up to 12 positions, lift, wrap in a quote or bullet list, setting code block
// or heading 3, split and join are tried wherever they apply, and each resulting document must
// keep the rules and invert.
TEST(ReplaceSweepTest, StructureTransformsOverEveryRangeKeepTheRulesAndInvert) {
    const Doc d = doc(h1("a"), p("b"), ul(li(p("c"), ul(li(p("d"))))), blockquote(p("e"), pre("f")),
                      hr(), ol(li(p("g")), li(p("h"))), p("i"));
    const int size = d.node.content().size();
    int changed = 0;
    // Ranges of up to a dozen positions reach across every pair of neighbouring blocks.
    for (int from = 0; from <= size; ++from) {
        for (int to = from; to <= std::min(size, from + 12); ++to) {
            const ResolvedPos rFrom = d.node.resolve(from);
            // blockRange can be empty; lift and wrap are then skipped, and each is also skipped
            // when no target or wrapping is found.
            const auto range = rFrom.blockRange(d.node.resolve(to));
            std::vector<Transform> transforms;
            if (range) {
                if (auto target = liftTarget(*range))
                    transforms.emplace_back(d.node).lift(*range, *target);
                for (NodeType type : {NodeType::Blockquote, NodeType::BulletList}) {
                    if (auto wrapping = findWrapping(*range, type))
                        transforms.emplace_back(d.node).wrap(*range, *wrapping);
                }
            }
            // Block type changes are tried on every range, even ones with no block range.
            transforms.emplace_back(d.node).setBlockType(from, to, NodeType::CodeBlock);
            transforms.emplace_back(d.node).setBlockType(from, to, NodeType::Heading,
                                                         {{"level", 3}});
            // Split and join use only `from`, and only where canSplit or canJoin allow.
            if (canSplit(d.node, from))
                transforms.emplace_back(d.node).split(from);
            if (canJoin(d.node, from))
                transforms.emplace_back(d.node).join(from);
            for (const Transform& tr : transforms) {
                SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
                ASSERT_TRUE(keepsContentRules(tr.doc()));
                expectInvertible(tr);
                // Counts transforms that changed the document, so the floor of 300 shows the sweep
                // did more than no-ops.
                changed += tr.docChanged();
            }
        }
    }
    EXPECT_GT(changed, 300);
}
