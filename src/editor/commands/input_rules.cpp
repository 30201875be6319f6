/*
 * Implements markdown-like input rules: typing a trigger after markup such as a heading marker, a
 * list marker, paired delimiters or image syntax turns it into structure or a mark.
 * matchInputRules joins the block's text before the cursor with the typed text, tries a static
 * rule table in order and returns, undispatched, the first transaction whose handler succeeds.
 * conversionOf keeps the inverses of an applied conversion so that undoInputRule can reverse it
 * and put back the plain typed text. inputRuleOnEnter runs chosen rules as if a space were typed.
 */
#include "editor/commands/input_rules.h"

#include "editor/commands/command_support.h"

#include <QRegularExpression>

namespace zorel::editor::commands {

namespace {

// Only this many characters before the cursor are searched; rules anchored at the block start are
// skipped once the window no longer starts there.
constexpr int lookBehind = 500;

using Match = QRegularExpressionMatch;
using Handler = std::function<bool(Transaction& tr, const Match& match, int start, int end)>;

enum class Scope { WholeBlock, Inline };

struct Rule {
    InputRuleKind kind;
    QRegularExpression pattern;
    QString triggers; // the typed text must end with one of these characters
    Scope scope;
    Handler apply;
};

// The block becomes a block of another type (a heading, a code block).
Handler textblockType(NodeType type, std::function<Attrs(const Match&)> attrsOf) {
    return [type, attrsOf](Transaction& tr, const Match& match, int start, int end) {
        const ResolvedPos at = tr.doc().resolve(start);
        // depth is that of the text block's parent, so this asks whether the block at its index
        // may be replaced by one of the new type.
        const int depth = at.depth() - 1;
        if (!at.node(depth).canReplaceWith(at.index(depth), at.index(depth) + 1, type))
            return false;
        // The markup goes first, then the now-bare block changes type.
        tr.deleteRange(start, end);
        tr.setBlockType(start, start, type, nodeAttrs(type, attrsOf(match)));
        return true;
    };
}

// The block is wrapped (in a list, a quote) and joined to a like wrapper before it.
Handler wrapping(NodeType type, std::function<Attrs(const Match&)> attrsOf,
                 std::function<bool(const Match&, const Node&)> joinsWith) {
    return [=](Transaction& tr, const Match& match, int start, int end) {
        tr.deleteRange(start, end);
        // The range of the text block at start, after the markup is gone.
        const auto range = tr.doc().resolve(start).blockRange(tr.doc().resolve(start));
        const Attrs attrs = nodeAttrs(type, attrsOf(match));
        const auto wrappers = range ? findWrapping(*range, type, attrs) : std::nullopt;
        if (!wrappers)
            return false;
        tr.wrap(*range, *wrappers);
        // The wrappers open where the block began, at start - 1, so the node before that position
        // is the sibling before the new wrapper; joining there merges it with that like list or
        // quote.
        const auto before = tr.doc().resolve(start - 1).nodeBefore();
        if (before && before->type() == type && canJoin(tr.doc(), start - 1) &&
            joinsWith(match, *before))
            tr.join(start - 1);
        return true;
    };
}

Handler ruleBeforeBlock() {
    return [](Transaction& tr, const Match&, int start, int end) {
        const ResolvedPos at = tr.doc().resolve(start);
        const int depth = at.depth() - 1;
        // Checks inserting a rule at the block's index, an empty range, since the block stays and
        // the rule goes before it.
        if (!at.node(depth).canReplaceWith(at.index(depth), at.index(depth),
                                           NodeType::HorizontalRule))
            return false;
        tr.deleteRange(start, end);
        // at was resolved before the deletion, but the deletion lies inside the block, so the
        // position before the block is unchanged.
        tr.insert(at.before(), Fragment::from(Node::create(NodeType::HorizontalRule)));
        return true;
    };
}

// Group 1 is the sequence with its delimiters, group 2 the text between them.
Handler markBetweenDelimiters(MarkType type) {
    return [type](Transaction& tr, const Match& match, int start, int end) {
        const QString inner = match.captured(2);
        if (inner.trimmed().isEmpty())
            return false;
        // Offsets in the match become positions by adding start, where group 0 begins; group 0 may
        // include a leading space that stays.
        const int delimiterStart = start + int(match.capturedStart(1) - match.capturedStart(0));
        const int innerStart = start + int(match.capturedStart(2) - match.capturedStart(0));
        const int innerEnd = innerStart + int(inner.size());
        bool excluded = false;
        // Inner text that carries the code mark is never marked, unless the mark being added is
        // code itself; the walk stops at the first such node.
        tr.doc().nodesBetween(
            innerStart, std::min(innerEnd, end), [&](const Node& node, int, const Node*, int) {
                if (type != MarkType::Code && findMarkType(node.marks(), MarkType::Code))
                    excluded = true;
                return !excluded;
            });
        if (excluded)
            return false;
        // Closing delimiter before opening, so earlier positions stay valid. With " *ab" at 10 and
        // "*" typed at 14: start 10, innerStart 12, innerEnd 14; nothing closing is in the
        // document yet, 11–12 is deleted and 11–13 marked.
        tr.deleteRange(innerEnd, end);
        tr.deleteRange(delimiterStart, innerStart);
        tr.addMark(delimiterStart, delimiterStart + int(inner.size()), Mark::create(type));
        // The text typed after the closing delimiter is plain again.
        tr.removeStoredMark(type);
        return true;
    };
}

Handler image() {
    return [](Transaction& tr, const Match& match, int start, int end) {
        // Group 1 starts at the "!", after any leading space, which is kept; the optional title
        // group has length 0 when absent.
        const int delimiterStart = start + int(match.capturedStart(1) - match.capturedStart(0));
        Attrs attrs{{QStringLiteral("src"), match.captured(3)}};
        if (!match.captured(2).isEmpty())
            attrs.insert(QStringLiteral("alt"), match.captured(2));
        if (match.capturedLength(4) > 0)
            attrs.insert(QStringLiteral("title"), match.captured(4));
        tr.deleteRange(delimiterStart, end);
        // The image replaces the transaction's selection, after the markup from the "!" to the
        // cursor is removed.
        tr.replaceSelectionWith(Node::create(NodeType::Image, attrs), InsertedMarks::None);
        return true;
    };
}

Attrs noAttrs(const Match&) {
    return {};
}

bool alwaysJoins(const Match&, const Node&) {
    return true;
}

QRegularExpression pattern(const char* text) {
    return QRegularExpression(QString::fromUtf8(text));
}

// Built once, on first use. Rules are tried in this order, and the first whose pattern matches and
// whose handler succeeds wins.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = [] {
        std::vector<Rule> r;
        r.push_back({InputRuleKind::Image,
                     pattern(R"((?:^|\s)(!\[([^\]]*)\]\((\S+?)(?:\s+["'](\S+?)["'])?\))\z)"),
                     QStringLiteral(")"), Scope::Inline, image()});
        r.push_back({InputRuleKind::Strike, pattern(R"((?:^|\s)(~~([^~]+)~~)\z)"),
                     QStringLiteral("~"), Scope::Inline, markBetweenDelimiters(MarkType::Strike)});
        r.push_back({InputRuleKind::OrderedList, pattern(R"(^(\d+)\.\s\z)"), QStringLiteral(" "),
                     Scope::WholeBlock,
                     wrapping(
                         NodeType::OrderedList,
                         [](const Match& m) {
                             return Attrs{{QStringLiteral("start"), m.captured(1).toInt()}};
                         },
                         [](const Match& m, const Node& before) {
                             // Joins only when the list before ends just below the typed number:
                             // one starting at 1 with 3 items joins a new "4. ".
                             return before.attrs().value(QStringLiteral("start")).toInt() +
                                        before.childCount() ==
                                    m.captured(1).toInt();
                         })});
        r.push_back({InputRuleKind::ItalicStar, pattern(R"((?:^|\s)(\*([^*]+)\*)\z)"),
                     QStringLiteral("*"), Scope::Inline, markBetweenDelimiters(MarkType::Italic)});
        r.push_back({InputRuleKind::ItalicUnderscore, pattern(R"((?:^|\s)(_([^_]+)_)\z)"),
                     QStringLiteral("_"), Scope::Inline, markBetweenDelimiters(MarkType::Italic)});
        r.push_back({InputRuleKind::Rule, pattern("^(?:---|\u2014-|___\\s|\\*\\*\\*\\s)\\z"),
                     QStringLiteral("- "), Scope::WholeBlock, ruleBeforeBlock()});
        r.push_back({InputRuleKind::Heading, pattern(R"(^(#{1,6})\s\z)"), QStringLiteral(" "),
                     Scope::WholeBlock, textblockType(NodeType::Heading, [](const Match& m) {
                         // The heading level is the count of "#" characters, 1 to 6 by the
                         // pattern.
                         return Attrs{{QStringLiteral("level"), int(m.capturedLength(1))}};
                     })});
        r.push_back(
            {InputRuleKind::CodeBlock, pattern(R"(^(?:```|~~~)([a-z]+)?\s\z)"), QStringLiteral(" "),
             Scope::WholeBlock, textblockType(NodeType::CodeBlock, [](const Match& m) {
                 return m.capturedLength(1) > 0 ? Attrs{{QStringLiteral("language"), m.captured(1)}}
                                                : Attrs{};
             })});
        // Unlike the other inline rules, the opening backtick may follow any character but a
        // backtick.
        r.push_back({InputRuleKind::InlineCode, pattern(R"((?:^|[^`])(`([^`]+)`)\z)"),
                     QStringLiteral("`"), Scope::Inline, markBetweenDelimiters(MarkType::Code)});
        r.push_back({InputRuleKind::BulletList, pattern(R"(^\s*([-+*])\s\z)"), QStringLiteral(" "),
                     Scope::WholeBlock, wrapping(NodeType::BulletList, noAttrs, alwaysJoins)});
        r.push_back({InputRuleKind::Quote, pattern(R"(^\s*>\s\z)"), QStringLiteral(" "),
                     Scope::WholeBlock, wrapping(NodeType::Blockquote, noAttrs, alwaysJoins)});
        r.push_back({InputRuleKind::BoldStar, pattern(R"((?:^|\s)(\*\*([^*]+)\*\*)\z)"),
                     QStringLiteral("*"), Scope::Inline, markBetweenDelimiters(MarkType::Bold)});
        r.push_back({InputRuleKind::BoldUnderscore, pattern(R"((?:^|\s)(__([^_]+)__)\z)"),
                     QStringLiteral("_"), Scope::Inline, markBetweenDelimiters(MarkType::Bold)});
        return r;
    }();
    return table;
}

bool hasCode(const std::optional<Node>& node) {
    return node && findMarkType(node->marks(), MarkType::Code);
}

} // namespace

std::optional<Transaction> matchInputRules(const EditorState& state, int from, int to,
                                           const QString& text,
                                           const std::vector<InputRuleKind>& kinds) {
    if (text.isEmpty())
        return std::nullopt;
    const ResolvedPos at = state.doc().resolve(from);
    const Node& block = at.parent();
    // No rules in blocks without inline content or in plain-text blocks.
    if (!block.inlineContent() || isPlainTextBlockType(block.type()))
        return std::nullopt;
    // None beside code-marked text either, where the typed characters stay as they are.
    if (hasCode(at.nodeBefore()) || hasCode(at.nodeAfter()))
        return std::nullopt;
    const int offset = at.parentOffset();
    const int windowStart = std::max(0, offset - lookBehind);
    const QChar last = text.back();
    QString before;
    for (const Rule& rule : rules()) {
        if (!rule.triggers.contains(last))
            continue;
        if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), rule.kind) == kinds.end())
            continue;
        if (rule.scope == Scope::WholeBlock && windowStart > 0)
            continue;
        // Built lazily on the first rule whose trigger and kind pass, then reused by the rest.
        if (before.isNull())
            before = block.textBetween(windowStart, offset) + text;
        const Match match = rule.pattern.match(before);
        if (!match.hasMatch())
            continue;
        // The match ends with the typed text, which is not yet in the document, so it starts
        // capturedLength minus text.size() before from: "##" at 3–5 with a space typed at 5 gives
        // start 3.
        const int start = from - int(match.capturedLength(0) - text.size());
        Transaction tr = state.tr();
        // Each rule gets a fresh transaction, so a handler that changed tr and then returned false
        // leaves nothing behind.
        if (rule.apply(tr, match, start, to))
            return tr;
    }
    return std::nullopt;
}

InputRuleConversion conversionOf(const Transaction& applied, int from, int to,
                                 const QString& text) {
    InputRuleConversion conversion{{}, from, to, text};
    for (size_t i = 0; i < applied.steps().size(); ++i)
        conversion.inverted.push_back(applied.steps()[i]->invert(applied.docs()[i]));
    return conversion;
}

Command undoInputRule(const std::optional<InputRuleConversion>& last) {
    return [&last](const EditorState& state, const Dispatch& dispatch) {
        if (!last)
            return false;
        Transaction tr = state.tr();
        // If any inverse no longer applies, the document has moved on and the command does not
        // apply.
        for (auto it = last->inverted.rbegin(); it != last->inverted.rend(); ++it)
            if (!tr.maybeStep(*it))
                return false;
        // After the inverses the document is as before the typing, so putting the text over
        // from–to, with the marks found at from, gives the result of typing without the rule.
        if (!last->text.isEmpty()) {
            const MarkSet marks = tr.doc().resolve(last->from).marks();
            tr.replaceWith(last->from, last->to, Fragment::from(Node::text(last->text, marks)));
        } else if (last->to > last->from) {
            tr.deleteRange(last->from, last->to);
        }
        // The cursor ends after the restored text, or at from when there is none.
        tr.setSelection(Selection::cursor(tr.doc(), last->from + int(last->text.size())));
        if (dispatch)
            dispatch(std::move(tr));
        return true;
    };
}

Command inputRuleOnEnter(std::vector<InputRuleKind> kinds,
                         std::function<void(int from, int to)> remember) {
    return [kinds = std::move(kinds), remember = std::move(remember)](const EditorState& state,
                                                                      const Dispatch& dispatch) {
        const auto cursor = textCursor(state);
        if (!cursor)
            return false;
        // Runs the chosen rules as though a space were typed at the cursor, the trigger of the
        // rules that match a whole block.
        auto tr = matchInputRules(state, cursor->pos(), cursor->pos(), QStringLiteral(" "), kinds);
        if (!tr)
            return false;
        if (dispatch) {
            // remember is called only when dispatching, so a mere check leaves no conversion to
            // undo.
            if (remember)
                remember(cursor->pos(), cursor->pos());
            dispatch(std::move(*tr));
        }
        return true;
    };
}

} // namespace zorel::editor::commands
