#include "host/path_join.h"

namespace zorel::host {

namespace {

// Whether lexical normalisation would leave `path` as it is: no empty, "." or ".."
// components. Checked without cutting the path up, which matters for deep paths.
bool isNormal(const QString& path) {
    if (path.isEmpty() || path == u"/")
        return !path.isEmpty();
    const bool absolute = path.startsWith(u'/');
    if (path.endsWith(u'/') || path.contains(u"//"))
        return false;
    const QString framed = (absolute ? QString() : QStringLiteral("/")) + path + u'/';
    return !framed.contains(u"/./") && !framed.contains(u"/../");
}

} // namespace

QString joinPath(const QStringList& parts) {
    QString joined;
    for (const QString& part : parts) {
        if (part.startsWith(u'/')) {
            joined = part; // an absolute part starts the path anew
        } else if (joined.isEmpty() || joined.endsWith(u'/')) {
            joined += part;
        } else {
            joined += u'/' + part;
        }
    }

    if (isNormal(joined))
        return joined;

    const bool absolute = joined.startsWith(u'/');
    QStringList components;
    for (const QString& component : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".")
            continue;
        if (component == u"..") {
            if (!components.isEmpty() && components.last() != u"..")
                components.removeLast();
            else if (!absolute)
                components.append(component); // nothing left to remove in a relative path
            continue;
        }
        components.append(component);
    }

    QString result = (absolute ? QStringLiteral("/") : QString()) + components.join(u'/');
    return result.isEmpty() ? QStringLiteral(".") : result;
}

QString rebuildPath(const QString& path) {
    QStringList components;
    for (const QString& component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component != u".")
            components.append(component);
    }
    const QString prefix = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    QString result = prefix + components.join(u'/');
    return result.isEmpty() ? QStringLiteral(".") : result;
}

} // namespace zorel::host
