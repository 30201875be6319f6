#pragma once

#include <QByteArray>
#include <QString>

namespace zorel::store {

// Note texts travel as UTF-8. Reading is lenient: a leading byte-order mark is dropped and
// an invalid byte sequence becomes U+FFFD. Writing adds no byte-order mark.
QString decodeNoteText(const QByteArray& bytes);
QByteArray encodeNoteText(const QString& text);

} // namespace zorel::store
