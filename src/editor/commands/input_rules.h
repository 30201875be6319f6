#pragma once

// Markdown-like sequences that turn into formatting as they are typed.

#include "editor/commands/command.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorel::editor::commands {

// The rules, in the order they are tried.
enum class InputRuleKind {
    Image,
    Strike,
    OrderedList,
    ItalicStar,
    ItalicUnderscore,
    Rule,
    Heading,
    CodeBlock,
    InlineCode,
    BulletList,
    Quote,
    BoldStar,
    BoldUnderscore,
};

// The change a rule makes when `text` is typed over [from, to); none when no rule applies.
// Rules look at the text of the block before `from` (its last 500 characters) and the typed
// text, and never act in a code block or next to inline code. `kinds` narrows the rules
// tried (all when empty).
std::optional<Transaction> matchInputRules(const EditorState& state, int from, int to,
                                           const QString& text,
                                           const std::vector<InputRuleKind>& kinds = {});

// The last conversion a rule made, so that Backspace can put the typed text back.
struct InputRuleConversion {
    std::vector<StepPtr> inverted; // the inverses of the applied steps, in applied order
    int from = 0;
    int to = 0;
    QString text; // what was typed (empty when Enter set the rule off)
};
InputRuleConversion conversionOf(const Transaction& applied, int from, int to, const QString& text);

// Backspace right after a conversion: undoes it and puts the typed text back.
Command undoInputRule(const std::optional<InputRuleConversion>& last);

// Enter as if a space had been typed at the cursor, for the given rules. `remember` is told
// the range of a conversion just before it is dispatched.
Command inputRuleOnEnter(std::vector<InputRuleKind> kinds,
                         std::function<void(int from, int to)> remember);

} // namespace zorel::editor::commands
