#include "ui/palette/active_row.h"

#include <gtest/gtest.h>

using namespace zorel::ui::palette;

namespace {

// Rows written as a string: 'H' a header, 'r' a result.
QList<PaletteRow> rowsOf(const char* shape) {
    QList<PaletteRow> rows;
    for (int i = 0; shape[i]; ++i)
        rows << (shape[i] == 'H' ? PaletteRow::header("S") : PaletteRow::result("S", i));
    return rows;
}

} // namespace

TEST(ActiveRow, NewRowsKeepAValidActiveRow) {
    const struct {
        const char* rows;
        int active;
        int expected;
    } cases[] = {
        {"", 3, -1},     // no rows, none active
        {"Hrr", 1, 1},   // still a result
        {"Hrr", 7, 2},   // past the end: the last row
        {"HrrH", 9, 2},  // the last is a header: the one before it
        {"HrrHr", 3, 4}, // on a header: the next row
        {"HrH", 2, 1},   // on a header with a header after it: the previous row
        {"HrrH", 3, 2},  // on a header at the end: the previous row
        {"Hr", -1, 1},   // none active yet: the first result
    };
    for (const auto& c : cases)
        EXPECT_EQ(keepActiveRow(rowsOf(c.rows), c.active), c.expected)
            << c.rows << " active " << c.active;
}

TEST(ActiveRow, StepsOverHeadersAndStopsAtTheEnds) {
    const QList<PaletteRow> rows = rowsOf("HrrHrr");
    EXPECT_EQ(firstResultRow(rows), 1);
    EXPECT_EQ(rowBelow(rows, 2), 4);
    EXPECT_EQ(rowAbove(rows, 4), 2);
    EXPECT_EQ(rowAbove(rows, 1), 1); // only a header above
    EXPECT_EQ(rowBelow(rows, 5), 5); // no wrap-around
    EXPECT_EQ(firstResultRow(rowsOf("")), -1);
}
