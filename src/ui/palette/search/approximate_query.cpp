/*
 * Scores lower-cased values against a query by bit-parallel approximate search. The constructor
 * lowers the query, cuts it into pieces of at most 32 characters and builds each piece's bit masks
 * and character signature. score() averages the pieces' results, screening each piece with
 * mayMatch() against the value's signature before running fewestEdits(). Values must arrive
 * already lower case, since only the query is lowered here.
 */
#include "ui/palette/search/approximate_query.h"

#include "ui/palette/search/search_value.h"

#include <algorithm>

namespace zorel::ui::palette {

namespace {

// The floor for a piece found exactly, so that an exact occurrence still ranks behind the whole
// value, which scores 0.
constexpr double exactOccurrenceScore = 0.001;
// The largest maxErrors any piece can have, 32 / 5 = 6, which sizes the state array in
// fewestEdits().
constexpr int maxErrorsSupported = ApproximateQuery::maxPieceLength / 5;

} // namespace

ApproximateQuery::ApproximateQuery(const QString& query) : query_(query.toLower()) {
    const int length = int(query_.size());
    if (length <= maxPieceLength) {
        pieces_.push_back(makePiece(query_));
        return;
    }
    // A 70-character query gives whole = 64, so pieces [0, 32) and [32, 64), then the last 32
    // characters, [38, 70), which overlap the piece before so that every piece is full length.
    const int whole = length - length % maxPieceLength;
    for (int start = 0; start < whole; start += maxPieceLength)
        pieces_.push_back(makePiece(QStringView(query_).mid(start, maxPieceLength)));
    if (whole < length)
        pieces_.push_back(makePiece(QStringView(query_).right(maxPieceLength)));
}

ApproximateQuery::Piece ApproximateQuery::makePiece(QStringView text) {
    Piece piece;
    piece.text = text.toString();
    // e / length <= 0.2, kept in integers so that 1 edit in 5 is exactly allowed.
    piece.maxErrors = int(text.size()) / 5;
    for (int i = 0; i < int(text.size()); ++i) {
        const char16_t c = text[i].unicode();
        const std::uint32_t bit = std::uint32_t(1) << i;
        piece.characterBits[i] = characterBit(c);
        piece.allCharacters |= piece.characterBits[i];
        if (c < 128) {
            piece.asciiMasks[c] |= bit;
            continue;
        }
        // Characters outside ASCII go in a list searched linearly; a repeated character gets one
        // entry carrying every position's bit.
        auto found = std::find_if(piece.otherMasks.begin(), piece.otherMasks.end(),
                                  [c](const auto& mask) { return mask.first == c; });
        if (found != piece.otherMasks.end())
            found->second |= bit;
        else
            piece.otherMasks.emplace_back(c, bit);
    }
    return piece;
}

// Each edit accounts for at most one query character missing from the stretch.
bool ApproximateQuery::Piece::mayMatch(std::uint64_t signature) const {
    if ((signature & allCharacters) == allCharacters)
        return true;
    if (maxErrors == 0)
        return false;
    int missing = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        // Each position counts, so a letter the piece holds twice counts twice when the value
        // lacks it.
        if (!(signature & characterBits[i]) && ++missing > maxErrors)
            return false;
    }
    return true;
}

std::uint32_t ApproximateQuery::Piece::maskOf(char16_t c) const {
    if (c < 128)
        return asciiMasks[c];
    for (const auto& [character, mask] : otherMasks) {
        if (character == c)
            return mask;
    }
    return 0;
}

int ApproximateQuery::fewestEdits(const Piece& piece, QStringView value) {
    // A plain substring test settles the exact case, so the bit search below only looks for one or
    // more edits.
    if (value.contains(piece.text))
        return 0;
    const int length = int(piece.text.size());
    const int maxErrors = piece.maxErrors;
    // Even the whole value would need more edits than allowed.
    if (maxErrors == 0 || value.size() < length - maxErrors)
        return -1;

    // states[d] bit i: the first i + 1 query characters match a stretch ending at the
    // current character with at most d edits.
    std::uint32_t states[maxErrorsSupported + 1];
    // Before any value character, the first d query characters can be matched by deleting them,
    // hence the d lowest bits set.
    for (int d = 0; d <= maxErrors; ++d)
        states[d] = (std::uint32_t(1) << d) - 1;
    const std::uint32_t found = std::uint32_t(1) << (length - 1);
    int best = maxErrors + 1;
    for (QChar character : value) {
        const std::uint32_t mask = piece.maskOf(character.unicode());
        std::uint32_t previousOld = states[0];
        states[0] = ((states[0] << 1) | 1) & mask;
        for (int d = 1; d <= maxErrors; ++d) {
            const std::uint32_t old = states[d];
            states[d] = (((old << 1) | 1) & mask)     // the characters agree
                        | ((previousOld << 1) | 1)    // substitution
                        | previousOld                 // the value has an extra character
                        | ((states[d - 1] << 1) | 1); // the value lacks a query character
            previousOld = old;
        }
        // Only counts below the best so far are checked, and d starts at 1 because 0 was ruled out
        // above.
        for (int d = 1; d < best; ++d) {
            if (states[d] & found) {
                best = d;
                break;
            }
        }
        // One edit is the least still possible, so the rest of the value cannot improve it.
        if (best == 1)
            break;
    }
    return best <= maxErrors ? best : -1;
}

std::optional<double> ApproximateQuery::score(QStringView lowerValue) const {
    return score(lowerValue, characterSignature(lowerValue));
}

std::optional<double> ApproximateQuery::score(QStringView lowerValue,
                                              std::uint64_t signature) const {
    if (lowerValue == query_)
        return 0.0;
    bool matched = false;
    double total = 0;
    for (const Piece& piece : pieces_) {
        // Example: the query "palette" (7 characters, one edit allowed) against "palete" needs one
        // deletion, so this piece adds 1 / 7 ≈ 0.143.
        const int edits = piece.mayMatch(signature) ? fewestEdits(piece, lowerValue) : -1;
        if (edits < 0) {
            total += 1; // a piece that does not match counts as the worst score
            continue;
        }
        matched = true;
        total += std::max(exactOccurrenceScore, double(edits) / double(piece.text.size()));
    }
    if (!matched)
        return std::nullopt;
    // With two pieces, one found exactly and one unmatched, the score is (0.001 + 1) / 2 ≈ 0.5.
    return total / double(pieces_.size());
}

} // namespace zorel::ui::palette
