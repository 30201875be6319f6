#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace zorel::editor::format {

// A label as links are matched to definitions by it: case folded, each run of white space
// inside it one space, none at its ends.
QString matchedLabel(QStringView label);

// The labels of every bracketed span of the text, as matched: whatever a reference in it
// could be looking for.
QSet<QString> bracketedLabels(const QByteArray& text);

// Lines `first` to `last` (from 1) of `lines` hold link reference definitions and nothing
// else. The definitions among them whose label is in `used`, their lines as written (a
// line's "\r" dropped), joined by line feeds; empty if none is.
QByteArray definitionsUsed(const QList<QByteArray>& lines, int first, int last,
                           const QSet<QString>& used);

} // namespace zorel::editor::format
