#pragma once

#include <QString>

namespace zorel::store {

// Whether a file name names a note: it ends in ".md", exactly these lower-case characters.
inline bool isNoteFileName(const QString& name) {
    return name.endsWith(QLatin1String(".md"), Qt::CaseSensitive);
}

// `name` without a final ".md".
inline QString withoutNoteSuffix(const QString& name) {
    return isNoteFileName(name) ? name.chopped(3) : name;
}

// The label of a tab: the last "/"-separated segment of the path without a final ".md".
inline QString noteLabel(const QString& path) {
    return withoutNoteSuffix(path.section(u'/', -1));
}

} // namespace zorel::store
