#pragma once

#include "ui/palette/search/palette_entry.h"
#include "ui/palette/search/palette_row.h"

#include <QList>

#include <optional>
#include <vector>

namespace zorel::ui::palette {

class ApproximateQuery;

// The entries' searchable values, lower-cased and weighed once per entry list, so that a
// key press only matches and ranks.
class PaletteSearchIndex {
public:
    explicit PaletteSearchIndex(QList<PaletteEntry> entries = {});

    const QList<PaletteEntry>& entries() const { return entries_; }

    // The rows for the query in display order: each section's header, then its results.
    // A blank query lists every entry; a query that matches nothing gives no rows.
    QList<PaletteRow> rows(const QString& query) const;

    // An entry's score for the query, lower is better; nothing when no value matches.
    std::optional<double> score(const ApproximateQuery& query, int entry) const;

private:
    struct SearchValue {
        QString lowerText;
        std::uint64_t characters; // its characterSignature()
        double exponent;          // the field's weight times the value's length factor
    };
    struct Result {
        int entry;
        double priority;
    };

    void addValue(QStringView text, double fieldWeight);
    QList<PaletteRow> groupBySection(std::vector<Result> results) const;

    QList<PaletteEntry> entries_;
    std::vector<SearchValue> values_;
    std::vector<int> firstValue_; // entry i owns values [firstValue_[i], firstValue_[i + 1])
};

// Builds the index for one query; the palette keeps an index per entry list instead.
QList<PaletteRow> paletteRows(const QString& query, const QList<PaletteEntry>& entries);

} // namespace zorel::ui::palette
