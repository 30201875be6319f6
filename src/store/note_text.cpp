/*
 * Converts note bytes to text and back as UTF-8, with a decoder that keeps no state between calls.
 */
#include "store/note_text.h"

#include <QStringDecoder>

namespace zorel::store {

QString decodeNoteText(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

QByteArray encodeNoteText(const QString& text) {
    return text.toUtf8();
}

} // namespace zorel::store
