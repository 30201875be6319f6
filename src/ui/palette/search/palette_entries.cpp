/*
 * Builds the palette's entry list: the two fixed commands first, then one entry per note, named by
 * its file name without ".md" and labelled with its folder's name.
 */
#include "ui/palette/search/palette_entries.h"

namespace zorel::ui::palette {

PaletteEntry newNoteEntry() {
    PaletteEntry entry;
    entry.id = QStringLiteral("new-note");
    entry.name = QStringLiteral("New Note");
    entry.keywords = QStringLiteral("create new note");
    entry.section = QStringLiteral("Actions");
    entry.shortcut = {QStringLiteral("n")};
    entry.icon = PaletteIcon::Plus;
    return entry;
}

PaletteEntry graphViewEntry() {
    PaletteEntry entry;
    entry.id = QStringLiteral("graph-view");
    entry.name = QStringLiteral("Open Graph View");
    entry.keywords = QStringLiteral("graph connections");
    entry.section = QStringLiteral("Actions");
    entry.shortcut = {QStringLiteral("g")};
    entry.icon = PaletteIcon::Graph;
    return entry;
}

PaletteEntry noteEntry(const QString& fileName, const QString& path) {
    PaletteEntry entry;
    // Prefixing the path keeps the id unique per note even when two notes share a file name.
    entry.id = QStringLiteral("open-") + path;
    entry.name = fileName.endsWith(u".md") ? fileName.chopped(3) : fileName;
    entry.keywords = fileName;
    entry.section = QStringLiteral("Files");
    const QStringList parts = path.split(u'/');
    // Note paths are absolute, so a note at the vault's top level shows the vault's name.
    entry.subtitle = parts.size() >= 2 ? parts[parts.size() - 2] : QStringLiteral("Vault");
    entry.icon = PaletteIcon::Page;
    return entry;
}

QList<PaletteEntry> paletteEntryList(const QList<PaletteNote>& notes) {
    QList<PaletteEntry> entries;
    entries.reserve(notes.size() + commandEntryCount);
    entries << newNoteEntry() << graphViewEntry();
    // Keeps commandEntryCount in step with the commands appended above.
    Q_ASSERT(entries.size() == commandEntryCount);
    for (const PaletteNote& note : notes)
        entries << noteEntry(note.fileName, note.path);
    return entries;
}

} // namespace zorel::ui::palette
