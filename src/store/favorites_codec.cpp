/*
 * Converts the favourite note paths to and from a compact JSON array of strings, the form in which
 * they are stored.
 */
#include "store/favorites_codec.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zorel::store {

QString encodeFavorites(const QStringList& paths) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact));
}

std::optional<QStringList> decodeFavorites(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Malformed JSON, or a top-level value other than an array, yields none.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList paths;
    for (const QJsonValue& value : document.array()) {
        // A single non-string element rejects the whole value rather than being dropped.
        if (!value.isString())
            return std::nullopt;
        paths << value.toString();
    }
    return paths;
}

} // namespace zorel::store
