/*
 * Checks parseChord and chordText. Each case parses a chord name for a platform, compares the key
 * and modifiers, then formats the chord back to text and parses it again, expecting the same
 * chord. A second test shows names it refuses.
 */
#include "editor/commands/key_chord.h"

#include <gtest/gtest.h>

namespace zorel::editor::commands {
namespace {

struct ChordCase {
    const char* text;
    Platform platform;
    const char* key;
    Qt::KeyboardModifiers modifiers;
};

// gtest uses this to print a case parameter in its output, adding the platform only for macOS.
void PrintTo(const ChordCase& c, std::ostream* out) {
    *out << '"' << c.text << (c.platform == Platform::MacOS ? "\" on macOS" : "\"");
}

class ChordTest : public testing::TestWithParam<ChordCase> {};

TEST_P(ChordTest, ReadsKeyAndModifiers) {
    const ChordCase& c = GetParam();
    const auto chord = parseChord(QString::fromUtf8(c.text), c.platform);
    ASSERT_TRUE(chord.has_value()) << c.text;
    EXPECT_EQ(chord->key, QString::fromUtf8(c.key));
    EXPECT_EQ(chord->modifiers, c.modifiers);
    EXPECT_EQ(parseChord(chordText(*chord, c.platform), c.platform), chord);
}

// Mod gives Control on both platforms, while Ctrl gives Meta on macOS. Letter keys are lowercased,
// so Я becomes я, and in "Mod--" the final hyphen is the key.
INSTANTIATE_TEST_SUITE_P(
    Chords, ChordTest,
    testing::Values(ChordCase{"Mod-b", Platform::Other, "b", Qt::ControlModifier},
                    ChordCase{"Mod-Alt-2", Platform::MacOS, "2",
                              Qt::ControlModifier | Qt::AltModifier},
                    ChordCase{"Shift-Tab", Platform::Other, "Tab", Qt::ShiftModifier},
                    ChordCase{"Mod-Я", Platform::Other, "я", Qt::ControlModifier},
                    ChordCase{"Ctrl-a", Platform::MacOS, "a", Qt::MetaModifier},
                    ChordCase{"Ctrl-a", Platform::Other, "a", Qt::ControlModifier},
                    ChordCase{"Mod--", Platform::Other, "-", Qt::ControlModifier},
                    ChordCase{"Enter", Platform::Other, "Enter", Qt::NoModifier}));

// Without a platform argument the default one is used. An unknown modifier, a key name it does not
// know such as Return, and empty text all give no chord.
TEST(ChordTest, RefusesUnknownNames) {
    EXPECT_FALSE(parseChord(QStringLiteral("Hyper-b")));
    EXPECT_FALSE(parseChord(QStringLiteral("Mod-Return")));
    EXPECT_FALSE(parseChord(QString()));
}

} // namespace
} // namespace zorel::editor::commands
