/*
 * Keeps a palette's active row on a result rather than a header as the rows change, and steps it
 * up or down past headers. -1 means there is no result to be active.
 */
#include "ui/palette/active_row.h"

namespace zorel::ui::palette {

namespace {

bool isResult(const QList<PaletteRow>& rows, int index) {
    return index >= 0 && index < rows.size() && !rows[index].isHeader;
}

} // namespace

int firstResultRow(const QList<PaletteRow>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].isHeader)
            return i;
    }
    return -1;
}

int keepActiveRow(const QList<PaletteRow>& rows, int active) {
    if (rows.isEmpty())
        return -1;
    if (active < 0)
        return firstResultRow(rows);
    if (active >= rows.size()) {
        const int last = int(rows.size()) - 1;
        // If the active index runs past the end, the last row is tried, then the one before it.
        return isResult(rows, last) ? last : (isResult(rows, last - 1) ? last - 1 : -1);
    }
    if (isResult(rows, active))
        return active;
    // On a header, the row below it is preferred, then the row above.
    if (isResult(rows, active + 1))
        return active + 1;
    return isResult(rows, active - 1) ? active - 1 : -1;
}

int rowAbove(const QList<PaletteRow>& rows, int active) {
    for (int i = active - 1; i >= 0; --i) {
        if (!rows[i].isHeader)
            return i;
    }
    // With no result above, the active row stays where it is.
    return active;
}

int rowBelow(const QList<PaletteRow>& rows, int active) {
    for (int i = active + 1; i < rows.size(); ++i) {
        if (!rows[i].isHeader)
            return i;
    }
    return active;
}

} // namespace zorel::ui::palette
