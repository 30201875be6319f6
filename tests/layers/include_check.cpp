/*
 * Checks include directives against per-folder layer rules. includesUnder scans the .h and .cpp
 * files under the given folders. For each directive it records the including file, named relative
 * to the repository, along with the line, the included path and the bracket kind. refusal then
 * judges each Include against layerTable, wrappedLibraries and hostInterface and returns a reason,
 * or nothing when the include is allowed.
 */
#include "include_check.h"

#include "layer_table.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace zorel::layers {
namespace {

// The slash is required so that folder "src/a" does not hold "src/ab/x.cpp".
bool holds(const QString& folder, const QString& file) {
    return file.startsWith(folder + u'/');
}

// The longest matching folder wins, so a nested folder's row overrides its parent's row; a file
// under no folder gives null.
const LayerRule* layerOf(const QString& file) {
    const LayerRule* found = nullptr;
    qsizetype foundLength = 0;
    for (const LayerRule& rule : layerTable) {
        const QString folder = QString::fromLatin1(rule.folder);
        if (holds(folder, file) && folder.size() > foundLength) {
            found = &rule;
            foundLength = folder.size();
        }
    }
    return found;
}

// Every library whose header prefix the path starts with must accept the include, and the first
// refusal is returned. A library accepts it only from a .cpp file, or a file under "/detail/",
// inside that library's layer.
std::optional<QString> wrappedLibraryRefusal(const Include& include) {
    for (const WrappedLibrary& library : wrappedLibraries) {
        if (!include.path.startsWith(QLatin1String(library.headerPrefix)))
            continue;
        const QString layer = QString::fromLatin1(library.layer);
        const bool inside = holds(layer, include.file) &&
                            (include.file.endsWith(u".cpp") || include.file.contains(u"/detail/"));
        if (!inside)
            return QStringLiteral("only the sources and detail headers of %1 use this library")
                .arg(layer);
    }
    return std::nullopt;
}

// All passes any host header, and Interface passes only the exact paths listed in hostInterface.
// None refuses them.
std::optional<QString> hostRefusal(const LayerRule& layer, const QString& path) {
    switch (layer.host) {
    case HostHeaders::All:
        return std::nullopt;
    case HostHeaders::Interface:
        for (const char* header : hostInterface) {
            if (path == QLatin1String(header))
                return std::nullopt;
        }
        return QStringLiteral("%1 sees only the host's interface").arg(QLatin1String(layer.folder));
    case HostHeaders::None:
        break;
    }
    return QStringLiteral("%1 may not include the host").arg(QLatin1String(layer.folder));
}

} // namespace

// Angle includes go only to the library check. Any path containing ".." is refused, and a bare
// file name passes, all before the includer's layer is looked up.
std::optional<QString> refusal(const Include& include) {
    if (include.brackets == Brackets::Angle)
        return wrappedLibraryRefusal(include);
    if (include.path.contains(u".."))
        return QStringLiteral("headers are included by their path under src/");
    if (!include.path.contains(u'/'))
        return std::nullopt; // a file next to the includer
    const LayerRule* layer = layerOf(include.file);
    if (!layer)
        return QStringLiteral("the folder has no row in the layer table");
    const QString folder = QString::fromLatin1(layer->folder);

    // A detail header belongs to the folder before "/detail/": for "core/detail/x.h" the owner is
    // "src/core", and only a file whose layer folder is exactly that owner may include it.
    if (const qsizetype detail = include.path.indexOf(u"/detail/"); detail >= 0) {
        const QString owner = QStringLiteral("src/") + include.path.left(detail);
        if (owner != folder)
            return QStringLiteral("it is private to %1").arg(owner);
        return std::nullopt;
    }
    if (include.path.startsWith(u"host/"))
        return hostRefusal(*layer, include.path);
    for (const char* prefix : layer->mayInclude) {
        if (include.path.startsWith(QLatin1String(prefix)))
            return std::nullopt;
    }
    return QStringLiteral("%1 may not include it").arg(folder);
}

QList<Include> includesUnder(const QString& repository, const QStringList& folders) {
    // Capture 1 is the opening quote or angle bracket, and capture 2 is the path up to the closing
    // one; spaces are allowed before and after "#".
    static const QRegularExpression directive(
        QStringLiteral(R"(^\s*#\s*include\s*(["<])([^">]+)[">])"));
    QList<Include> includes;
    for (const QString& folder : folders) {
        QDirIterator files(repository + u'/' + folder,
                           {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile source(files.next());
            if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            // Cutting the repository prefix and its slash names files in the same "src/..." form
            // that the layer folders use.
            const QString file = source.fileName().mid(repository.size() + 1);
            int line = 0;
            while (!source.atEnd()) {
                ++line;
                const QRegularExpressionMatch match =
                    directive.match(QString::fromUtf8(source.readLine()));
                if (!match.hasMatch())
                    continue;
                const Brackets brackets =
                    match.captured(1) == u"<" ? Brackets::Angle : Brackets::Quotes;
                includes.append({file, line, match.captured(2), brackets});
            }
        }
    }
    return includes;
}

} // namespace zorel::layers
