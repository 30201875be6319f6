#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

namespace zorel::editor::format {

// Strings for the many short texts of a document read from a note, taken from shared blocks
// instead of one allocation each: a string here is a slice of a block that holds the block
// like any copy of a string holds its data, and copies itself before it is changed. Each
// slice is followed by a null character, as every string's data is.
class TextBlocks {
public:
    // A string of `size` characters from the pieces, which hold that many in all.
    template <typename Pieces> QString take(const Pieces& pieces, qsizetype size) {
        QChar* out = reserve(size);
        if (!out) {
            QString text(size, Qt::Uninitialized);
            out = text.data();
            for (const QStringView piece : pieces)
                out = std::copy(piece.begin(), piece.end(), out);
            return text;
        }
        QChar* end = out;
        for (const QStringView piece : pieces)
            end = std::copy(piece.begin(), piece.end(), end);
        return slice(out, size);
    }

private:
    // Room for `size` characters in the current block; none for a text too long to share.
    QChar* reserve(qsizetype size);
    QString slice(QChar* start, qsizetype size);

    QString m_block;
    qsizetype m_used = 0;  // of the current block
    qsizetype m_taken = 0; // from the blocks before
};

} // namespace zorel::editor::format
