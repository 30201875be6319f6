#include "editor/format/detail/text_blocks.h"

#include "editor/model/large_pages.h"

namespace zorel::editor::format {

namespace {

// Characters in a block: a few paragraphs of text. A block lives as long as any text taken
// from it, so that it is kept small.
constexpr qsizetype blockSize = 4096;
// Longer texts get a string of their own.
constexpr qsizetype longestShared = blockSize / 8;
// Once this much text is taken, a long note is being read, whose text is dense and lives as
// long as its document: blocks are then large enough for large pages, which the text of the
// 12 MB note is faulted in 4,000 fewer times with. From the start where the reader tells
// that the note is long (LongNoteScope).
constexpr qsizetype largeBlocksFrom = 2 * 1024 * 1024;
constexpr qsizetype largeBlockSize = 4 * 1024 * 1024;

} // namespace

QChar* TextBlocks::reserve(qsizetype size) {
    if (size > longestShared)
        return nullptr;
    if (m_block.isNull() || m_used + size + 1 > m_block.size()) {
        m_taken += m_used;
        const bool large =
            m_taken >= largeBlocksFrom || editor::detail::LongNoteScope::active();
        m_block = QString(large ? largeBlockSize : blockSize, Qt::Uninitialized);
        m_used = 0;
        if (large)
            editor::detail::adviseLargePages(m_block.data(),
                                             size_t(m_block.size()) * sizeof(QChar));
    }
    // The part of the block past what has been taken belongs to no string yet: it is
    // written without making the block a copy of its own, which data() would do once the
    // block is shared.
    return const_cast<QChar*>(m_block.constData()) + m_used;
}

QString TextBlocks::slice(QChar* start, qsizetype size) {
    start[size] = QChar(u'\0');
    m_used += size + 1;
    QString::DataPointer& block = m_block.data_ptr();
    block.d_ptr()->ref();
    return QString(QString::DataPointer(block.d_ptr(), reinterpret_cast<char16_t*>(start), size));
}

} // namespace zorel::editor::format
