/*
 * Flattens each entry's name, comma-separated keyword parts and subtitle into lower-cased values
 * with exponents, reached per entry through firstValue_. score() raises each matching value's
 * ApproximateQuery score to its exponent and multiplies the results. rows() scores every entry,
 * sorts by score and hands the results to groupBySection(), which puts a header before each
 * section's results.
 */
#include "ui/palette/search/palette_search_index.h"

#include "ui/palette/search/approximate_query.h"
#include "ui/palette/search/search_value.h"

#include <algorithm>
#include <cmath>

namespace zorel::ui::palette {

namespace {

// Only the ratio matters: a folder's name counts twice as much as the entry's own name.
constexpr double nameWeight = 0.125;
constexpr double keywordsWeight = 0.125;
constexpr double subtitleWeight = 0.25;

// A whole-value match scores 0, which would wipe out every other factor of the product.
constexpr double wholeValueScore = 0x1p-52;

} // namespace

PaletteSearchIndex::PaletteSearchIndex(QList<PaletteEntry> entries) : entries_(std::move(entries)) {
    firstValue_.reserve(entries_.size() + 1);
    values_.reserve(entries_.size() * 3);
    for (const PaletteEntry& entry : entries_) {
        // The entry's values start here; an entry whose fields are all blank owns an empty range
        // and never matches.
        firstValue_.push_back(int(values_.size()));
        addValue(entry.name, nameWeight);
        const QString keywords = entry.searchableKeywords();
        // Without a comma the keywords and the section form one value, such as "create new note
        // Actions".
        for (QStringView part : QStringView(keywords).split(u','))
            addValue(part, keywordsWeight);
        addValue(entry.subtitle, subtitleWeight);
    }
    // The closing bound lets score() read firstValue_[entry + 1] for the last entry too.
    firstValue_.push_back(int(values_.size()));
}

void PaletteSearchIndex::addValue(QStringView text, double fieldWeight) {
    if (isBlank(text))
        return;
    QString lower = text.toString().toLower();
    const std::uint64_t characters = characterSignature(lower);
    // The exponent uses the word count of the text as given; the name "Open Graph View" has 3
    // words, so 0.125 × 0.577 ≈ 0.072.
    values_.push_back({std::move(lower), characters, fieldWeight * lengthFactor(text)});
}

std::optional<double> PaletteSearchIndex::score(const ApproximateQuery& query, int entry) const {
    bool matched = false;
    double product = 1;
    for (int i = firstValue_[entry]; i < firstValue_[entry + 1]; ++i) {
        const SearchValue& value = values_[i];
        const std::optional<double> valueScore = query.score(value.lowerText, value.characters);
        // A value that does not match is skipped rather than penalised; since value scores lie in
        // [0, 1], the product can only fall.
        if (!valueScore)
            continue;
        matched = true;
        // A larger exponent lets a good match weigh more: a score of 0.001 becomes about 0.42 with
        // exponent 0.125 but about 0.18 with 0.25.
        product *= std::pow(*valueScore == 0 ? wholeValueScore : *valueScore, value.exponent);
    }
    if (!matched)
        return std::nullopt;
    return product;
}

QList<PaletteRow> PaletteSearchIndex::rows(const QString& query) const {
    std::vector<Result> results;
    // Every entry gets priority 0, so sections and their entries keep the entry list's order.
    if (query.trimmed().isEmpty()) {
        results.reserve(entries_.size());
        for (int entry = 0; entry < int(entries_.size()); ++entry)
            results.push_back({entry, 0});
        return groupBySection(std::move(results));
    }
    const ApproximateQuery prepared(query);
    std::vector<std::pair<double, int>> scored;
    for (int entry = 0; entry < int(entries_.size()); ++entry) {
        if (const std::optional<double> entryScore = score(prepared, entry))
            scored.emplace_back(*entryScore, entry);
    }
    // Stable, so entries with equal scores keep the entry list's order.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    results.reserve(scored.size());
    for (const auto& [entryScore, entry] : scored)
        results.push_back({entry, 1 / (entryScore + 1)});
    return groupBySection(std::move(results));
}

// Sections rank by their best result and keep the order they first appear in on ties;
// results within a section rank by priority, keeping their order on ties.
QList<PaletteRow> PaletteSearchIndex::groupBySection(std::vector<Result> results) const {
    struct Section {
        QString name;
        std::vector<Result> results;
    };
    std::vector<Section> sections;
    for (const Result& result : results) {
        const QString& name = entries_[result.entry].section;
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const Section& s) { return s.name == name; });
        if (section == sections.end()) {
            sections.push_back({name, {}});
            section = sections.end() - 1;
        }
        section->results.push_back(result);
    }
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        // front() is each section's best because both callers in rows() pass results best first.
        return a.results.front().priority > b.results.front().priority;
    });

    QList<PaletteRow> rows;
    rows.reserve(qsizetype(results.size() + sections.size()));
    for (Section& section : sections) {
        std::stable_sort(section.results.begin(), section.results.end(),
                         [](const Result& a, const Result& b) { return a.priority > b.priority; });
        rows.append(PaletteRow::header(section.name));
        for (const Result& result : section.results)
            rows.append(PaletteRow::result(section.name, result.entry));
    }
    return rows;
}

QList<PaletteRow> paletteRows(const QString& query, const QList<PaletteEntry>& entries) {
    return PaletteSearchIndex(entries).rows(query);
}

} // namespace zorel::ui::palette
