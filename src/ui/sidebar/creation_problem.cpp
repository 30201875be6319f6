/*
 * Turns a name the add form cannot use, or a create that failed, into one short line to show under
 * the field. nameProblem looks only at the name, before anything is tried. creationProblem reads
 * the error text in order: first a path outside the vault, then the host's trailing os error
 * number, which picks a fixed sentence. Anything else falls back to the host's reason after a lead
 * that names the kind.
 */
#include "ui/sidebar/creation_problem.h"

#include <QRegularExpression>

#include <cerrno>

namespace zorel::ui {

namespace {

// Wraps the name in typographic quotes, as in “Travel”.
QString quoted(const QString& name) {
    return u'“' + name + u'”';
}

// The host writes a failed file operation as "<what> at path: <path> with error: <reason>
// (os error <number>)".
struct SystemError {
    int number = 0;
    QString reason;
};

SystemError systemErrorIn(const QString& error) {
    // The reason is matched lazily, so an optional " (os error N)" at the end is split off. "…
    // with error: File exists (os error 17)" gives reason "File exists" and number 17. Without the
    // suffix, group 2 is empty, toInt gives 0, and the whole tail is the reason.
    static const QRegularExpression pattern(
        QStringLiteral(" with error: (.*?)(?: \\(os error (\\d+)\\))?$"));
    const QRegularExpressionMatch match = pattern.match(error);
    // Text without " with error: " yields number 0 and an empty reason, so it reaches the fallback
    // below with the raw error.
    if (!match.hasMatch())
        return {};
    return {match.captured(2).toInt(), match.captured(1)};
}

} // namespace

QString nameProblem(const QString& name) {
    // Both separators are refused on every platform, not only the one the host runs on.
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("A name cannot contain “/” or “\\”.");
    return {};
}

QString creationProblem(EntryKind kind, const QString& name, const QString& error) {
    if (error.startsWith(QLatin1String("forbidden path: ")))
        return quoted(name) + QStringLiteral(" would lie outside the vault.");
    const SystemError system = systemErrorIn(error);
    // Number 0, from no match or no os error part, equals none of the positive errno constants and
    // so takes the default branch.
    switch (system.number) {
    case EEXIST:
        return quoted(name) + QStringLiteral(" already exists.");
    case EACCES:
    case EPERM:
        return QStringLiteral("The vault folder does not allow changes.");
    case EROFS:
        return QStringLiteral("The vault is on a disk that cannot be written to.");
    case ENOSPC:
        return QStringLiteral("The disk is full.");
    case ENAMETOOLONG:
        return QStringLiteral("The name is too long.");
    case ENOENT:
        return QStringLiteral("The vault folder cannot be found.");
    default:
        break;
    }
    const QString what = kind == EntryKind::Note ? QStringLiteral("Could not create the note: ")
                                                 : QStringLiteral("Could not create the folder: ");
    // An empty reason falls back to the whole error text.
    QString reason = system.reason.isEmpty() ? error : system.reason;
    // Adds a full stop only when the text lacks one. An empty text stays empty, leaving just the
    // lead.
    if (!reason.isEmpty() && !reason.endsWith(u'.'))
        reason += u'.';
    return what + reason;
}

} // namespace zorel::ui
