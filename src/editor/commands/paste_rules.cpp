/*
 * Applies the typing rules to pasted content. withPasteRules walks the fragment through rewritten
 * and withRulesApplied, which call each other. Each text block outside plain-text types becomes an
 * InlineText. Every mark rule runs on it in order, then addresses get links, and the result is
 * turned back into nodes. A subtree that nothing changes is returned as it was, and a parent is
 * copied only when one of its children changed.
 */
#include "editor/commands/paste_rules.h"

#include "editor/commands/autolink.h"
#include "editor/commands/link_finder.h"

#include <QRegularExpression>

namespace zorel::editor::commands {

namespace {

struct MarkRule {
    MarkType type;
    // The character before the delimiters is matched outside group 1, so it is copied unchanged
    // and only group 1 is rewritten.
    QRegularExpression pattern; // group 1: delimiters and text, group 2: the text
};

const std::vector<MarkRule>& markRules() {
    // Inline code runs first, so later rules skip text it has marked through the Code check in
    // markEveryMatch.
    static const std::vector<MarkRule> rules{
        {MarkType::Code, QRegularExpression(QStringLiteral("(?:^|[^`])(`([^`]+)`)"))},
        {MarkType::Bold, QRegularExpression(QStringLiteral(R"((?:^|\s)(\*\*([^*]+)\*\*))"))},
        {MarkType::Bold, QRegularExpression(QStringLiteral(R"((?:^|\s)(__([^_]+)__))"))},
        {MarkType::Strike, QRegularExpression(QStringLiteral(R"((?:^|\s)(~~([^~]+)~~))"))},
        {MarkType::Italic, QRegularExpression(QStringLiteral(R"((?:^|\s)(\*([^*]+)\*))"))},
        {MarkType::Italic, QRegularExpression(QStringLiteral(R"((?:^|\s)(_([^_]+)_))"))},
    };
    return rules;
}

// A text block's inline content as characters, each with the marks it carries; a hard
// break is a line feed. The rules rewrite it and it becomes nodes again.
class InlineText {
public:
    // Each text child contributes its characters, and each other child contributes one "\n"
    // flagged as a break. Every character stores the index of its child's mark set.
    explicit InlineText(const Node& block) {
        for (const Node& child : block.content()) {
            const int style = styleOf(child.marks());
            const QString text = child.isText() ? child.textValue() : QStringLiteral("\n");
            m_text += text;
            m_styles.insert(m_styles.end(), size_t(text.size()), style);
            m_breaks.insert(m_breaks.end(), size_t(text.size()), !child.isText());
        }
    }

    const QString& text() const { return m_text; }

    bool carries(int from, int to, MarkType type) const {
        for (int i = from; i < to; ++i)
            if (findMarkType(m_markSets[size_t(m_styles[size_t(i)])], type))
                return true;
        return false;
    }

    // Applies the rule to every match: the delimiters go, the text gets the mark.
    bool markEveryMatch(const MarkRule& rule) {
        // All matches are taken from the unchanged text before anything is rebuilt; globalMatch
        // gives them left to right, without overlap.
        std::vector<QRegularExpressionMatch> matches;
        for (auto it = rule.pattern.globalMatch(m_text); it.hasNext();)
            matches.push_back(it.next());
        bool changed = false;
        // The result starts empty and shares this text's mark sets, so style indices copied over
        // keep their meaning.
        InlineText result(*this, Empty{});
        int copied = 0;
        for (const QRegularExpressionMatch& match : matches) {
            const int start = int(match.capturedStart(1));
            const int end = int(match.capturedEnd(1));
            const int innerStart = int(match.capturedStart(2));
            const int innerEnd = int(match.capturedEnd(2));
            // A match is skipped when its inner text is blank or any of its characters already
            // carries inline code.
            if (match.captured(2).trimmed().isEmpty() || carries(start, end, MarkType::Code))
                continue;
            result.append(*this, copied, start, std::nullopt);
            result.append(*this, innerStart, innerEnd, Mark::create(rule.type));
            // copied marks where the unrewritten text resumes. Example: "a **b** c" copies "a ",
            // then "b" with bold, then " c" from offset 7, giving "a b c".
            copied = end;
            changed = true;
        }
        if (!changed)
            return false;
        result.append(*this, copied, int(m_text.size()), std::nullopt);
        *this = std::move(result);
        return true;
    }

    // The text is not changed here, only the styles, so the offsets from findLinks stay valid for
    // every link.
    bool linkAddresses() {
        bool changed = false;
        for (const FoundLink& link : findLinks(m_text)) {
            if (!mayLinkAutomatically(link) || carries(link.start, link.end, MarkType::Link) ||
                carries(link.start, link.end, MarkType::Code))
                continue;
            const Mark mark = Mark::create(MarkType::Link, {{QStringLiteral("href"), link.href}});
            for (int i = link.start; i < link.end; ++i)
                m_styles[size_t(i)] =
                    styleOf(addMarkToSet(m_markSets[size_t(m_styles[size_t(i)])], mark));
            changed = true;
        }
        return changed;
    }

    Fragment toFragment() const {
        std::vector<Node> nodes;
        for (qsizetype i = 0; i < m_text.size();) {
            const MarkSet& marks = m_markSets[size_t(m_styles[size_t(i)])];
            if (m_breaks[size_t(i)]) {
                nodes.push_back(Node::create(NodeType::HardBreak, {}, {}, marks));
                ++i;
                continue;
            }
            // Consecutive characters with the same style index and no break become one text node.
            // Equal indices mean equal mark sets because styleOf never stores a set twice.
            qsizetype end = i + 1;
            while (end < m_text.size() && !m_breaks[size_t(end)] &&
                   m_styles[size_t(end)] == m_styles[size_t(i)])
                ++end;
            nodes.push_back(Node::text(m_text.mid(i, end - i), marks));
            i = end;
        }
        return Fragment(std::move(nodes));
    }

private:
    struct Empty {};
    // An empty text that shares the other's mark sets.
    InlineText(const InlineText& other, Empty) : m_markSets(other.m_markSets) {}

    void append(const InlineText& source, int from, int to, const std::optional<Mark>& added) {
        m_text += QStringView(source.m_text).mid(from, to - from);
        for (int i = from; i < to; ++i) {
            const int style = source.m_styles[size_t(i)];
            m_styles.push_back(added ? styleOf(addMarkToSet(m_markSets[size_t(style)], *added))
                                     : style);
            m_breaks.push_back(source.m_breaks[size_t(i)]);
        }
    }

    // Returns the index of an equal mark set already stored, and adds the set only when none is
    // equal.
    int styleOf(const MarkSet& marks) {
        for (size_t i = 0; i < m_markSets.size(); ++i)
            if (m_markSets[i] == marks)
                return int(i);
        m_markSets.push_back(marks);
        return int(m_markSets.size()) - 1;
    }

    QString m_text;
    std::vector<int> m_styles; // per character, an index into m_markSets
    std::vector<bool> m_breaks;
    std::vector<MarkSet> m_markSets;
};

// Declared ahead because withRulesApplied and rewritten call each other.
std::optional<Fragment> rewritten(const Fragment& content);

// The node with the rules applied; none when they change nothing in it.
std::optional<Node> withRulesApplied(const Node& node) {
    // Plain-text blocks and leaves are never rewritten.
    if (isPlainTextBlockType(node.type()) || node.isLeaf())
        return std::nullopt;
    if (node.isTextblock()) {
        InlineText text(node);
        bool changed = false;
        for (const MarkRule& rule : markRules())
            changed = text.markEveryMatch(rule) || changed;
        changed = text.linkAddresses() || changed;
        return changed ? std::optional<Node>(node.copy(text.toFragment())) : std::nullopt;
    }
    const auto content = rewritten(node.content());
    return content ? std::optional<Node>(node.copy(*content)) : std::nullopt;
}

std::optional<Fragment> rewritten(const Fragment& content) {
    std::vector<Node> children;
    children.reserve(size_t(content.childCount()));
    bool changed = false;
    for (const Node& child : content) {
        auto applied = withRulesApplied(child);
        changed = changed || applied.has_value();
        children.push_back(applied ? *applied : child);
    }
    // The first child that changed forces a new fragment. Unchanged children go into it as they
    // were.
    return changed ? std::optional<Fragment>(Fragment(std::move(children))) : std::nullopt;
}

} // namespace

Fragment withPasteRules(const Fragment& content) {
    // When nothing changed, the caller gets the original fragment back.
    return rewritten(content).value_or(content);
}

} // namespace zorel::editor::commands
