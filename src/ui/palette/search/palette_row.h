#pragma once

#include <QString>

namespace zorel::ui::palette {

// One row of the palette's result area: a section header, or a result naming its entry by
// its index in the entry list.
struct PaletteRow {
    bool isHeader = false;
    QString section;
    int entry = -1; // -1 for a header

    static PaletteRow header(const QString& section) { return {true, section, -1}; }
    static PaletteRow result(const QString& section, int entry) { return {false, section, entry}; }
};

} // namespace zorel::ui::palette
