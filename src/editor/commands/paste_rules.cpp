#include "editor/commands/paste_rules.h"

#include "editor/commands/autolink.h"
#include "editor/commands/link_finder.h"

#include <QRegularExpression>

namespace zorel::editor::commands {

namespace {

struct MarkRule {
    MarkType type;
    QRegularExpression pattern; // group 1: delimiters and text, group 2: the text
};

const std::vector<MarkRule>& markRules() {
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

bool holdsCode(const Node& doc, int from, int to) {
    bool found = false;
    doc.nodesBetween(from, to, [&](const Node& node, int, const Node*, int) {
        found = found || findMarkType(node.marks(), MarkType::Code);
        return !found;
    });
    return found;
}

// The pasted part of one text block, followed through the steps the rules add to it.
class PastedPart {
public:
    PastedPart(Transaction& tr, int blockPos, int from, int to)
        : m_tr(tr), m_steps(tr.steps().size()), m_blockPos(blockPos), m_from(from), m_to(to) {}

    int start() const { return std::max(map(m_from, -1), map(m_blockPos, 1) + 1); }
    int end() const {
        const int blockPos = map(m_blockPos, 1);
        const Node* block = m_tr.doc().nodeAt(blockPos);
        return std::min(map(m_to, 1), blockPos + block->nodeSize() - 1);
    }
    QString text() const { return m_tr.doc().textBetween(start(), end()); }

private:
    int map(int pos, int assoc) const { return m_tr.mapping().slice(int(m_steps)).map(pos, assoc); }
    Transaction& m_tr;
    size_t m_steps;
    int m_blockPos, m_from, m_to;
};

void markOccurrences(Transaction& tr, const PastedPart& part, const MarkRule& rule) {
    const int start = part.start();
    std::vector<QRegularExpressionMatch> matches;
    for (auto it = rule.pattern.globalMatch(part.text()); it.hasNext();)
        matches.push_back(it.next());
    // From the last to the first, so that each leaves the positions before it as they were.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        const QString inner = it->captured(2);
        if (inner.trimmed().isEmpty())
            continue;
        const int delimiterStart = start + int(it->capturedStart(1));
        const int delimiterEnd = start + int(it->capturedEnd(1));
        const int innerStart = start + int(it->capturedStart(2));
        const int innerEnd = innerStart + int(inner.size());
        if (holdsCode(tr.doc(), delimiterStart, delimiterEnd))
            continue;
        tr.deleteRange(innerEnd, delimiterEnd);
        tr.deleteRange(delimiterStart, innerStart);
        tr.addMark(delimiterStart, delimiterStart + int(inner.size()), Mark::create(rule.type));
    }
}

void linkAddresses(Transaction& tr, const PastedPart& part) {
    const int start = part.start();
    for (const FoundLink& link : findLinks(part.text())) {
        if (!mayLinkAutomatically(link) ||
            holdsLinkOrCode(tr.doc(), start + link.start, start + link.end))
            continue;
        tr.addMark(start + link.start, start + link.end,
                   Mark::create(MarkType::Link, {{QStringLiteral("href"), link.href}}));
    }
}

} // namespace

void applyPasteRules(Transaction& tr, int from, int to) {
    std::vector<int> blocks;
    tr.doc().nodesBetween(from, to, [&](const Node& node, int pos, const Node*, int) {
        if (node.isTextblock()) {
            if (node.type() != NodeType::CodeBlock)
                blocks.push_back(pos);
            return false;
        }
        return true;
    });
    // Later blocks first: the rules change nothing before the block they work on, so the
    // positions of the earlier blocks stay as they were.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const PastedPart part(tr, *it, from, to);
        for (const MarkRule& rule : markRules())
            markOccurrences(tr, part, rule);
        linkAddresses(tr, part);
    }
}

} // namespace zorel::editor::commands
