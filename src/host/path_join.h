#pragma once

#include <QString>
#include <QStringList>

namespace zorel::host {

// Joins path parts with "/" and normalises the result lexically: "." components are
// dropped, ".." removes the component before it, repeated separators collapse. An empty
// result is ".". No file-system access.
QString joinPath(const QStringList& parts);

// Rebuilds a path from its components: drops "." components and repeated separators,
// keeps ".." as it is.
QString rebuildPath(const QString& path);

} // namespace zorel::host
