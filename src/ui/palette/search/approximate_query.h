#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorel::ui::palette {

// A query prepared once for matching against many values by the Bitap algorithm in its
// Wu–Manber form: a value matches when some stretch of it is within e single-character
// edits (insertions, deletions, substitutions) of the query, e at most a fifth of the
// query's length. So queries of up to 4 characters must occur exactly, 5 to 9 may carry
// one edit, 10 to 14 two, and so on. Comparison ignores case.
class ApproximateQuery {
public:
    static constexpr int maxPieceLength = 32; // the width of the bit masks

    explicit ApproximateQuery(const QString& query);

    // The value's score, lower is better: 0 when the query is the whole value, 0.001 for an
    // exact occurrence, else the fewest edits divided by the query's length; nothing when
    // the value does not match. `lowerValue` must already be lower case.
    std::optional<double> score(QStringView lowerValue) const;
    // The same, for a value whose characterSignature() is known.
    std::optional<double> score(QStringView lowerValue, std::uint64_t signature) const;

    const QString& lowerQuery() const { return query_; }

private:
    // A query longer than the masks is matched in pieces of 32 characters.
    struct Piece {
        QString text;
        int maxErrors;
        std::array<std::uint32_t, 128> asciiMasks{}; // bit i: the piece's i-th character
        std::vector<std::pair<char16_t, std::uint32_t>> otherMasks;
        std::array<std::uint64_t, maxPieceLength> characterBits{}; // per query character
        std::uint64_t allCharacters = 0;

        // False when the value lacks more of the piece's characters than edits allow.
        bool mayMatch(std::uint64_t signature) const;

        std::uint32_t maskOf(char16_t c) const;
    };

    // The fewest edits by which some stretch of the value matches the piece, or -1.
    static int fewestEdits(const Piece& piece, QStringView value);
    static Piece makePiece(QStringView text);

    QString query_;
    std::vector<Piece> pieces_;
};

} // namespace zorel::ui::palette
