#pragma once

#include "ui/palette/search/palette_row.h"

#include <QList>

namespace zorel::ui::palette {

// Which row of the palette is active: header rows never are. -1 means none (no rows).

// The first result row: the one a new query starts on.
int firstResultRow(const QList<PaletteRow>& rows);

// Keeps the active index valid after the rows changed under it: past the end it moves to
// the last result; on a header it moves to the next row, or back when there is none.
int keepActiveRow(const QList<PaletteRow>& rows, int active);

// The result row above or below `active`, stepping over headers; `active` itself at either
// end, as the list does not wrap around.
int rowAbove(const QList<PaletteRow>& rows, int active);
int rowBelow(const QList<PaletteRow>& rows, int active);

} // namespace zorel::ui::palette
