/*
 * Shrinks failing test inputs by greedy search. Each round tries one-step simplifications in a
 * fixed order and keeps the first candidate the predicate still reports as failing, until no step
 * is accepted or the attempt budget is spent. Document shrinking runs through a Shrinker whose
 * nested simplify calls pass an accept function down the tree, so a candidate deep inside is
 * rebuilt into a whole document before the predicate sees it. Text shrinking deletes ever smaller
 * chunks from a string, counting predicate calls against its own budget. The result is the
 * smallest input found within the budget, not necessarily the least possible one.
 */
#include "shrink.h"

#include <optional>
#include <vector>

namespace zorel::editor::format::test {

namespace {

// Adjacent text with the same marks as one node, no empty text.
Fragment joinedText(const std::vector<Node>& nodes) {
    std::vector<Node> joined;
    for (const Node& node : nodes) {
        if (node.isText() && node.textValue().isEmpty())
            continue;
        // Merging only into the last kept node means that removing an image between "a" and "b"
        // with equal marks leaves one "ab" node; empty texts were dropped first, so they never
        // split such a pair.
        if (node.isText() && !joined.empty() && joined.back().isText() &&
            joined.back().marks() == node.marks()) {
            joined.back() = joined.back().withText(joined.back().textValue() + node.textValue());
            continue;
        }
        joined.push_back(node);
    }
    return Fragment(std::move(joined));
}

// Holds the predicate by reference, so it must not outlive the std::function it was given;
// shrinkDocument keeps it a temporary inside the call. m_attemptsLeft is the single budget that
// candidates from every depth draw on.
class Shrinker {
public:
    Shrinker(const std::function<bool(const Node&)>& fails, int attempts)
        : m_fails(fails), m_attemptsLeft(attempts) {}

    // Each round restarts from the root on the newly accepted document, so larger steps get
    // another chance after a deeper one succeeds. Once the budget is spent, tryCandidate refuses
    // everything, simplify returns nullopt and the loop ends.
    Node shrink(Node document) {
        while (m_attemptsLeft > 0) {
            std::optional<Node> smaller =
                simplify(document, [&](const Node& candidate) { return tryCandidate(candidate); });
            if (!smaller)
                break;
            document = *smaller;
        }
        return document;
    }

private:
    using Accept = std::function<bool(const Node&)>;

    // This is the root-level accept: each predicate call costs one attempt, and at zero every
    // candidate is refused without calling the predicate.
    bool tryCandidate(const Node& candidate) {
        if (m_attemptsLeft <= 0)
            return false;
        --m_attemptsLeft;
        return m_fails(candidate);
    }

    // The first one-step simplification of `node` that `accept` takes, trying the larger
    // steps (whole children) before those inside them.
    std::optional<Node> simplify(const Node& node, const Accept& accept) {
        if (node.isText())
            return simplifyText(node, accept);
        // Kept source is what the reader gave: only whole pieces of it go.
        if (node.type() == NodeType::SourceBlock || node.type() == NodeType::InlineSource)
            return std::nullopt;
        // A copy, so the trial vectors and the final in-place replacement below can edit it
        // without touching node.
        std::vector<Node> children = node.content().toVector();
        auto withChildren = [&](const std::vector<Node>& replaced) -> std::optional<Node> {
            // Textblock content is normalized before the schema check, and invalid content is
            // rejected before accept runs, so candidates the schema forbids never cost an attempt.
            const Fragment content = node.isTextblock() ? joinedText(replaced) : Fragment(replaced);
            if (!Node::validContent(node.type(), content))
                return std::nullopt;
            const Node candidate = node.copy(content);
            if (accept(candidate))
                return candidate;
            return std::nullopt;
        };
        // Step order: drop one whole child, then put a container child's own children in its
        // place, then reset attributes, then recurse into children; the first accepted step wins.
        for (size_t i = 0; i < children.size(); ++i) {
            std::vector<Node> without = children;
            without.erase(without.begin() + long(i));
            if (auto smaller = withChildren(without))
                return smaller;
        }
        // A container's blocks in its place.
        for (size_t i = 0; i < children.size(); ++i) {
            const Node& child = children[i];
            if (child.isTextblock() || child.isLeaf() || child.childCount() == 0)
                continue;
            std::vector<Node> unwrapped(children.begin(), children.begin() + long(i));
            for (const Node& grandchild : child.content())
                unwrapped.push_back(grandchild);
            unwrapped.insert(unwrapped.end(), children.begin() + long(i) + 1, children.end());
            if (auto smaller = withChildren(unwrapped))
                return smaller;
        }
        if (auto smaller = simplifyAttrs(node, accept))
            return smaller;
        for (size_t i = 0; i < children.size(); ++i) {
            // inPlace judges a child candidate by rebuilding this node around it and passing the
            // result to this node's own accept, so the chain reaches the root and the predicate
            // always sees a whole document.
            const Accept inPlace = [&](const Node& child) {
                std::vector<Node> replaced = children;
                replaced[i] = child;
                return withChildren(replaced).has_value();
            };
            if (std::optional<Node> child = simplify(children[i], inPlace)) {
                children[i] = *child;
                // The child was already accepted inside inPlace, so the node is rebuilt the same
                // way without asking again; the candidate inPlace built was discarded.
                return node.copy(node.isTextblock() ? joinedText(children) : Fragment(children));
            }
        }
        return std::nullopt;
    }

    // Attributes back to their defaults, one at a time.
    std::optional<Node> simplifyAttrs(const Node& node, const Accept& accept) {
        for (auto it = node.attrs().begin(); it != node.attrs().end(); ++it) {
            // Null values and src are left alone; a candidate equal to node is skipped without
            // calling accept, so no attempt is spent on it.
            if (it.value().isNull() || it.key() == QLatin1String("src"))
                continue;
            Attrs attrs = node.attrs();
            attrs.remove(it.key());
            const Node candidate = Node::create(node.type(), attrs, node.content(), node.marks());
            if (!(candidate == node) && accept(candidate))
                return candidate;
        }
        return std::nullopt;
    }

    std::optional<Node> simplifyText(const Node& text, const Accept& accept) {
        // Three kinds of step, in order: drop one mark, strip one attribute from one mark (never
        // href), then delete text.
        const MarkSet& marks = text.marks();
        for (const Mark& mark : marks) {
            const Node candidate = text.withMarks(removeMarkFromSet(marks, mark));
            if (accept(candidate))
                return candidate;
        }
        for (const Mark& mark : marks) {
            for (auto it = mark.attrs.begin(); it != mark.attrs.end(); ++it) {
                if (it.value().isNull() || it.key() == QLatin1String("href"))
                    continue;
                Attrs attrs = mark.attrs;
                attrs.remove(it.key());
                const Mark simpler = Mark::create(mark.type, attrs);
                if (simpler == mark)
                    continue;
                const Node candidate = text.withMarks(addMarkToSet(marks, simpler));
                if (accept(candidate))
                    return candidate;
            }
        }
        const QString value = text.textValue();
        // Deletes aligned chunks from half the length down to one character: for "abcdef", chunk 3
        // tries removing "abc" and then "def", and chunk 1 tries each letter. A one-character text
        // gives chunk 0 and is never shortened here, and empty results are skipped, so text
        // vanishes only when its parent drops it whole.
        for (qsizetype chunk = value.size() / 2; chunk >= 1; chunk /= 2) {
            for (qsizetype from = 0; from + chunk <= value.size(); from += chunk) {
                QString shorter = value;
                shorter.remove(from, chunk);
                if (shorter.isEmpty())
                    continue;
                const Node candidate = text.withText(shorter);
                if (accept(candidate))
                    return candidate;
            }
        }
        return std::nullopt;
    }

    // A reference to the caller's predicate, valid only while shrinkDocument runs.
    const std::function<bool(const Node&)>& m_fails;
    int m_attemptsLeft;
};

} // namespace

Node shrinkDocument(const Node& document, const std::function<bool(const Node&)>& fails,
                    int attempts) {
    return Shrinker(fails, attempts).shrink(document);
}

QString shrinkText(const QString& text, const std::function<bool(const QString&)>& fails,
                   int attempts) {
    QString current = text;
    bool smaller = true;
    // After any success, a pass restarts at half the current length. For "abcd" failing while it
    // contains "c": chunk 2 keeps "cd"; the next pass, with chunk 1, keeps "c"; a last pass
    // removes nothing and ends the loop.
    while (smaller && attempts > 0) {
        smaller = false;
        // An empty text makes no call at all, since even chunk 1 does not fit.
        for (qsizetype chunk = std::max<qsizetype>(current.size() / 2, 1);
             chunk >= 1 && !smaller && attempts > 0; chunk /= 2) {
            for (qsizetype from = 0; from + chunk <= current.size() && attempts > 0;) {
                QString candidate = current;
                candidate.remove(from, chunk);
                --attempts;
                // After a kept deletion, from stays put, so the text that slid into that position
                // is tried next. Unlike simplifyText, the empty string is offered as a candidate
                // too.
                if (fails(candidate)) {
                    current = candidate;
                    smaller = true;
                } else {
                    from += chunk;
                }
            }
        }
    }
    return current;
}

} // namespace zorel::editor::format::test
