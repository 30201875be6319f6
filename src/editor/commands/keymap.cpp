/*
 * Builds the editor's key bindings from one ordered table, runs them, and maps movement chords to
 * movement commands. table lists each command with its chords in priority order. editorKeymap
 * keeps the entries for the platform and turns every chord into its own binding that shares the
 * entry's command. runKeymap then tries the bindings for a pressed chord in that order until a
 * command applies. The same chord may appear many times, as Enter does for list items, input
 * rules, code blocks and plain splitting, so an entry's place in the table decides which feature
 * wins.
 */
#include "editor/commands/keymap.h"

#include "editor/commands/block_commands.h"
#include "editor/commands/delete_commands.h"
#include "editor/commands/history_commands.h"
#include "editor/commands/list_commands.h"
#include "editor/commands/mark_commands.h"
#include "editor/commands/quote_commands.h"
#include "editor/commands/selection_commands.h"

namespace zorel::editor::commands {

namespace {

// The platforms an entry is bound on; appliesTo compares this with the platform the keymap is
// built for.
enum class On { AnyPlatform, MacOSOnly, OtherPlatforms };

// A command and the chords it is bound to. Chords with "Ctrl" are the macOS control-key
// conventions: they are bound on macOS only, where Control is a key apart from Mod.
struct Entry {
    std::vector<const char*> chords;
    Command command;
    On on = On::AnyPlatform;
};

// Every Backspace variant, for entries that must see any kind of backspace: input-rule undo, lists
// and code blocks. Outside macOS the "Ctrl-" chords in these lists are dropped when the keymap is
// built.
const std::vector<const char*> backspaces{"Backspace", "Shift-Backspace", "Mod-Backspace",
                                          "Alt-Backspace", "Ctrl-h"};
const std::vector<const char*> deletes{"Delete", "Mod-Delete",         "Alt-Delete",
                                       "Ctrl-d", "Ctrl-Alt-Backspace", "Alt-d"};

// Backspace: the features' handlers come first; this is what is left.
Command basicBackspace(Command ordinaryEffect) {
    // The commands are tried in order until one applies. The key's own effect (a character, a word
    // or a line) runs only when none of the commands before it did.
    return chain({clearToParagraph(), deleteSelection(), joinBackward(), selectNodeBackward(),
                  std::move(ordinaryEffect)});
}

// The same shape as basicBackspace, with deleteEmptyBlock and the forward join and node selection
// in place of the backward ones.
Command basicDelete(Command ordinaryEffect) {
    return chain({deleteSelection(), deleteEmptyBlock(), joinForward(), selectNodeForward(),
                  std::move(ordinaryEffect)});
}

std::vector<Entry> table(const KeymapContext& context) {
    const LineGeometry& geometry = context.geometry;
    // Each Enter input-rule entry tries only its own rule kind, so it sits at that feature's place
    // in the order. The range of any conversion it makes is passed to rememberInputRule.
    const auto enterRule = [&context](std::vector<InputRuleKind> kinds) {
        return inputRuleOnEnter(std::move(kinds), context.rememberInputRule);
    };
    // Built once and shared by the several entries below that use them.
    const Command charBack = deleteCharacter(Direction::Backward);
    const Command charForward = deleteCharacter(Direction::Forward);
    const Command wordBack = deleteWord(Direction::Backward);
    const Command wordForward = deleteWord(Direction::Forward);

    // Order is priority. For Enter, the ordered-list rule is tried before splitListItem, and that
    // comes before the rule, heading, code-block, bullet-list and quote rules; the basic Enter
    // chain is last. The platform-marked entries at the end bind word and line deletion
    // differently: Alt-Backspace deletes a word on macOS but a character elsewhere.
    return {
        // The link mark's exit and Mod-Alt-0 come before everything else.
        {{"ArrowRight"}, leaveMarkAtBlockEnd(MarkType::Link)},
        {{"Mod-Alt-0"}, setParagraph()},
        // Backspace first undoes a conversion an input rule has just made.
        {backspaces, undoInputRule(context.lastInputRule)},
        // Underline, strike.
        {{"Mod-u"}, toggleMark(MarkType::Underline)},
        {{"Mod-Shift-s"}, toggleMark(MarkType::Strike)},
        // Ordered list.
        {{"Mod-Shift-7"}, toggleList(NodeType::OrderedList)},
        {{"Enter"}, enterRule({InputRuleKind::OrderedList})},
        // List keys.
        {backspaces, backspaceInList()},
        {deletes, deleteInList()},
        // List item.
        {{"Enter"}, splitListItem()},
        {{"Tab"}, sinkListItem()},
        {{"Shift-Tab"}, liftListItem()},
        // Italic.
        {{"Mod-i"}, toggleMark(MarkType::Italic)},
        // Rule.
        {{"Enter"}, enterRule({InputRuleKind::Rule})},
        // Undo and redo; "я" is where Z is on a Russian keyboard.
        {{"Mod-z", "Mod-я"}, undo(context.history)},
        {{"Mod-Shift-z", "Mod-Shift-я", "Mod-y"}, redo(context.history)},
        // Heading.
        {{"Mod-Alt-1"}, toggleHeading(1)},
        {{"Mod-Alt-2"}, toggleHeading(2)},
        {{"Mod-Alt-3"}, toggleHeading(3)},
        {{"Mod-Alt-4"}, toggleHeading(4)},
        {{"Mod-Alt-5"}, toggleHeading(5)},
        {{"Mod-Alt-6"}, toggleHeading(6)},
        {{"Enter"}, enterRule({InputRuleKind::Heading})},
        // Hard break.
        {{"Mod-Enter", "Shift-Enter"}, chain({exitCodeBlock(), insertHardBreak()})},
        // Gap cursor.
        {{"ArrowLeft"}, gapCursorArrow(Arrow::Left, geometry)},
        {{"ArrowRight"}, gapCursorArrow(Arrow::Right, geometry)},
        {{"ArrowUp"}, gapCursorArrow(Arrow::Up, geometry)},
        {{"ArrowDown"}, gapCursorArrow(Arrow::Down, geometry)},
        // Code block.
        {{"Mod-Alt-c"}, toggleCodeBlock()},
        {backspaces, codeBlockToParagraph()},
        {{"Enter"}, exitCodeBlockAfterBlankLines()},
        {{"ArrowDown"}, exitCodeBlockDownward()},
        {{"Enter"}, enterRule({InputRuleKind::CodeBlock})},
        // Inline code.
        {{"Mod-e"}, toggleMark(MarkType::Code)},
        {{"ArrowRight"}, leaveMarkAtBlockEnd(MarkType::Code)},
        // Bullet list.
        {{"Mod-Shift-8"}, toggleList(NodeType::BulletList)},
        {{"Enter"}, enterRule({InputRuleKind::BulletList})},
        // Quote.
        {{"Mod-Shift-b"}, toggleQuote()},
        {{"Enter"}, enterRule({InputRuleKind::Quote})},
        // Bold.
        {{"Mod-b"}, toggleMark(MarkType::Bold)},
        // Basic keys.
        {{"Enter"},
         chain(
             {newlineInCode(), createParagraphNear(), liftEmptyBlock(), splitBlockKeepingMarks()})},
        {{"Mod-a"}, selectAll()},
        {{"Backspace", "Shift-Backspace", "Ctrl-h"}, basicBackspace(charBack)},
        {{"Delete", "Ctrl-d"}, basicDelete(charForward)},
        {{"Ctrl-a"}, moveToTextblockEdge(Direction::Backward, SelectionChange::Move)},
        {{"Ctrl-e"}, moveToTextblockEdge(Direction::Forward, SelectionChange::Move)},
        // Words and lines: Alt and Cmd on macOS, Control elsewhere.
        {{"Alt-Backspace"}, basicBackspace(wordBack), On::MacOSOnly},
        {{"Mod-Backspace"},
         basicBackspace(deleteToLineEdge(Direction::Backward, geometry)),
         On::MacOSOnly},
        {{"Alt-Delete", "Ctrl-Alt-Backspace", "Alt-d"}, basicDelete(wordForward), On::MacOSOnly},
        {{"Mod-Delete"},
         basicDelete(deleteToLineEdge(Direction::Forward, geometry)),
         On::MacOSOnly},
        {{"Alt-Backspace"}, basicBackspace(charBack), On::OtherPlatforms},
        {{"Mod-Backspace"}, basicBackspace(wordBack), On::OtherPlatforms},
        {{"Alt-Delete"}, basicDelete(charForward), On::OtherPlatforms},
        {{"Mod-Delete"}, basicDelete(wordForward), On::OtherPlatforms},
    };
}

// AnyPlatform always applies. Otherwise an entry applies when "macOS only" equals "platform is
// macOS". For example, OtherPlatforms on Other gives false == false, which is true, and on macOS
// gives false == true, which is false.
bool appliesTo(On on, Platform platform) {
    return on == On::AnyPlatform || (on == On::MacOSOnly) == (platform == Platform::MacOS);
}

} // namespace

Keymap editorKeymap(const KeymapContext& context, Platform platform) {
    Keymap keymap;
    for (Entry& entry : table(context)) {
        if (!appliesTo(entry.on, platform))
            continue;
        for (const char* text : entry.chords) {
            const QString chordText = QString::fromUtf8(text);
            // "Ctrl-" chords are macOS control-key conventions. Elsewhere they would parse to the
            // same chord as Mod, such as "Ctrl-a" becoming Mod-a, so they are left out.
            if (platform != Platform::MacOS && chordText.startsWith(QStringLiteral("Ctrl-")))
                continue;
            const auto chord = parseChord(chordText, platform);
            // Every chord text in the table is expected to parse on both platforms; the assertion
            // checks this in debug builds.
            Q_ASSERT(chord);
            keymap.push_back({*chord, entry.command});
        }
    }
    return keymap;
}

bool runKeymap(const Keymap& keymap, const KeyChord& chord, const EditorState& state,
               const Dispatch& dispatch) {
    // A binding applies only when its chord matches exactly, in both key and full modifier set,
    // and its command returns true. A command that declines lets the next binding with the same
    // chord try.
    for (const KeyBinding& binding : keymap)
        if (binding.chord == chord && binding.command(state, dispatch))
            return true;
    return false;
}

std::optional<Command> movementFor(const KeyChord& chord, Platform platform,
                                   const LineGeometry& geometry) {
    // Shift only chooses between moving and extending the selection. The other modifiers must be
    // either none or exactly Mod (Qt's Control), so Alt or Mod-Alt arrows give no movement.
    const bool shift = chord.modifiers & Qt::ShiftModifier;
    const Qt::KeyboardModifiers others = chord.modifiers & ~Qt::ShiftModifier;
    const SelectionChange change = shift ? SelectionChange::Extend : SelectionChange::Move;
    const bool mac = platform == Platform::MacOS;
    const QString& key = chord.key;
    const bool plain = others == Qt::NoModifier;
    const bool mod = others == Qt::ControlModifier;
    if (key == u"ArrowLeft" || key == u"ArrowRight") {
        const Direction direction = key == u"ArrowLeft" ? Direction::Backward : Direction::Forward;
        if (plain)
            return moveByCharacter(direction, change);
        // Mod with Left or Right goes to the visual line's edge only on macOS; elsewhere that
        // chord is not treated as a movement here.
        if (mac && mod)
            return moveToLineEdge(direction, change, geometry);
        return std::nullopt;
    }
    if (key == u"ArrowUp" || key == u"ArrowDown") {
        const Direction direction = key == u"ArrowUp" ? Direction::Backward : Direction::Forward;
        if (plain)
            return moveByTextblock(direction, change);
        // Mod-Up and Mod-Down reach the document's start or end only on macOS.
        if (mac && mod)
            return moveToDocumentEdge(direction, change);
        return std::nullopt;
    }
    if (key == u"Home" || key == u"End") {
        const Direction direction = key == u"Home" ? Direction::Backward : Direction::Forward;
        if (plain)
            return moveToLineEdge(direction, change, geometry);
        // Mod-Home and Mod-End go to the document's start or end on every platform; for example,
        // Shift-Mod-End extends the selection to the document end.
        if (mod)
            return moveToDocumentEdge(direction, change);
    }
    // Other keys, and Home or End with modifiers other than Shift and Mod, are not movements.
    return std::nullopt;
}

} // namespace zorel::editor::commands
