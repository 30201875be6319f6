/*
 * Checks the palette entries built by noteEntry, newNoteEntry and graphViewEntry: their ids,
 * displayed names, searched keywords and sections, folder subtitles, icons and single-key
 * shortcuts.
 */
#include "support/qt_printers.h"
#include "ui/palette/search/palette_entries.h"

#include <gtest/gtest.h>

using namespace zorel::ui::palette;

TEST(PaletteEntriesTest, ANoteIsFoundByItsNameFileNameAndFolder) {
    const PaletteEntry entry = noteEntry("Ideas.md", "/Users/me/vault/graph/Ideas.md");
    // The id is "open-" followed by the full path.
    EXPECT_EQ(entry.id, "open-/Users/me/vault/graph/Ideas.md");
    EXPECT_EQ(entry.name, "Ideas");
    EXPECT_EQ(entry.keywords, "Ideas.md");
    EXPECT_EQ(entry.section, "Files");
    EXPECT_EQ(entry.subtitle, "graph");
    // searchableKeywords joins the keywords and the section with a space.
    EXPECT_EQ(entry.searchableKeywords(), "Ideas.md Files");
    EXPECT_TRUE(entry.shortcut.isEmpty());
    EXPECT_EQ(entry.icon, PaletteIcon::Page);
}

TEST(PaletteEntriesTest, TheSubtitleIsTheFolderThatDirectlyHoldsTheNote) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/me/vault/Top.md", "vault"}, // the vault's own name at its top level
        {"/Users/me/vault/a/b/Deep.md", "b"},
        {"/Top.md", ""},
        {"Loose.md", "Vault"}, // a path without a separator names no folder
    };
    // Each entry uses "x.md" as its file name, so only the path can decide the subtitle.
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(noteEntry("x.md", path).subtitle, folder) << path;
}

TEST(PaletteEntriesTest, OnlyAFinalDotMdLeavesTheName) {
    EXPECT_EQ(noteEntry("notes.md.md", "/v/notes.md.md").name, "notes.md");
    // Only a lower-case ".md" is removed, and only once: "README.MD" keeps its extension.
    EXPECT_EQ(noteEntry("README.MD", "/v/README.MD").name, "README.MD");
}

TEST(PaletteEntriesTest, TheCommandsCarryTheirSingleKeyShortcuts) {
    const PaletteEntry newNote = newNoteEntry();
    EXPECT_EQ(newNote.id, "new-note");
    EXPECT_EQ(newNote.name, "New Note");
    // The command's keywords are followed by its section "Actions".
    EXPECT_EQ(newNote.searchableKeywords(), "create new note Actions");
    EXPECT_EQ(newNote.shortcut, QStringList{"n"});
    EXPECT_TRUE(newNote.subtitle.isEmpty());
    const PaletteEntry graph = graphViewEntry();
    EXPECT_EQ(graph.id, "graph-view");
    EXPECT_EQ(graph.name, "Open Graph View");
    EXPECT_EQ(graph.searchableKeywords(), "graph connections Actions");
    EXPECT_EQ(graph.shortcut, QStringList{"g"});
}
