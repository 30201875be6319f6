#include "editor/format/detail/text_blocks.h"

namespace zorel::editor::format {

namespace {

// Characters in a block: a few paragraphs of text. A block lives as long as any text taken
// from it, so that it is kept small.
constexpr qsizetype blockSize = 4096;
// Longer texts get a string of their own.
constexpr qsizetype longestShared = blockSize / 8;

} // namespace

QChar* TextBlocks::reserve(qsizetype size) {
    if (size > longestShared)
        return nullptr;
    if (m_block.isNull() || m_used + size + 1 > m_block.size()) {
        m_block = QString(blockSize, Qt::Uninitialized);
        m_used = 0;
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
