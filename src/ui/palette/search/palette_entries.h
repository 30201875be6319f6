#pragma once

#include "ui/palette/search/palette_entry.h"

#include <QList>

namespace zorel::ui::palette {

// The palette's fixed commands, without their actions, which the palette attaches.
PaletteEntry newNoteEntry();
PaletteEntry graphViewEntry();

// The entry that opens a note, found by its name, its file name or its folder's name.
// `fileName` is the note's file name with ".md"; `path` its absolute note path.
PaletteEntry noteEntry(const QString& fileName, const QString& path);

// A note as the entry list needs it.
struct PaletteNote {
    QString fileName; // with ".md"
    QString path;
};

// The whole entry list: the commands, then one entry per note in the given order.
QList<PaletteEntry> paletteEntryList(const QList<PaletteNote>& notes);

// How many command entries come before the notes' entries in that list.
inline constexpr qsizetype commandEntryCount = 2;

} // namespace zorel::ui::palette
