#include "host/path_argument.h"

#include <QRegularExpression>
#include <QUrl>

namespace zorel::host {

namespace {

bool hasUrlScheme(const QString& text) {
    if (text.startsWith(u'/'))
        return false; // an absolute path, the common case, needs no pattern
    // A scheme of two or more letters, so that a one-letter drive name is not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(text).hasMatch();
}

bool hasParentComponent(const QString& path) {
    return path == u".." || path.startsWith(u"../") || path.endsWith(u"/..") ||
           path.contains(u"/../");
}

// The system reads a path only up to a NUL, so a path holding one would name another file
// than the one judged.
Error nulRefusal() {
    return Error{QStringLiteral("path contains a NUL character")};
}

} // namespace

Result<QString> parsePathArgument(const QString& text) {
    if (!text.isValidUtf16())
        return Error{QStringLiteral("path is not a valid UTF-8")};
    if (text.contains(QChar(0)))
        return nulRefusal();
    QString path = text;
    if (hasUrlScheme(text)) {
        if (text.contains(QLatin1String("%00")))
            return nulRefusal();
        const QUrl url(text);
        if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
            return Error{QStringLiteral("URL is not a valid path")};
        path = url.toLocalFile();
        if (path.contains(QChar(0)))
            return nulRefusal();
        if (!path.isValidUtf16())
            return Error{QStringLiteral("path is not a valid UTF-8")};
    }
    if (hasParentComponent(path))
        return Error{QStringLiteral(
            "cannot traverse directory, rewrite the path without the use of `../`")};
    return path;
}

} // namespace zorel::host
