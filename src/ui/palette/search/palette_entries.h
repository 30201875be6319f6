#pragma once

#include "ui/palette/search/palette_entry.h"

namespace zorel::ui::palette {

// The palette's fixed commands, without their actions, which the palette attaches.
PaletteEntry newNoteEntry();
PaletteEntry graphViewEntry();

// The entry that opens a note, found by its name, its file name or its folder's name.
// `fileName` is the note's file name with ".md"; `path` its absolute note path.
PaletteEntry noteEntry(const QString& fileName, const QString& path);

} // namespace zorel::ui::palette
