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

} // namespace

Result<QString> parsePathArgument(const QString& text) {
    QString path = text;
    if (hasUrlScheme(text)) {
        const QUrl url(text);
        if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
            return Error{QStringLiteral("URL is not a valid path")};
        path = url.toLocalFile();
    }
    if (hasParentComponent(path))
        return Error{QStringLiteral(
            "cannot traverse directory, rewrite the path without the use of `../`")};
    return path;
}

} // namespace zorel::host
