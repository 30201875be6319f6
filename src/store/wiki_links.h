#pragma once

#include <QString>
#include <QStringList>

namespace zorel::store {

// The targets of the wiki links in a note's markdown text: first those of the plain form
// "[[target|alias]]" in text order, then those of the escaped form "\[\[target|alias\]\]"
// that the note writer stores. Plain targets are trimmed; escaped ones are taken as written.
QStringList extractWikiLinkTargets(const QString& text);

// `text` without white space at either end, where white space is every Unicode space
// separator, the tab, vertical tab and form feed, the no-break space, U+FEFF and the line
// terminators.
QString trimLinkTarget(const QString& text);

} // namespace zorel::store
