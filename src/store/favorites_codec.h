#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorel::store {

// The stored form of the favourites: a JSON array of note paths without white space.
QString encodeFavorites(const QStringList& paths);
// The paths of a stored value; none when it is not a JSON array of strings.
std::optional<QStringList> decodeFavorites(const QString& text);

} // namespace zorel::store
