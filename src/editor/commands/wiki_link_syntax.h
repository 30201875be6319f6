#pragma once

// The plain form of a wiki link as it stands in a note's text: "[[", a target that holds no
// "]", "|", "#" or line feed, optionally "|" and an alias without "]", then "]]".

#include <QString>
#include <QStringView>

#include <vector>

namespace zorel::editor::commands {

// One wiki link in a text: where its "[[" starts, where its "]]" ends, and its target
// without white space at either end (possibly empty, as in "[[ ]]").
struct WikiLinkMatch {
    int from;
    int to;
    QString target;

    bool operator==(const WikiLinkMatch&) const = default;
};

// Every wiki link in the text, left to right, without overlap: after a link the search goes
// on behind its "]]", elsewhere one character further.
std::vector<WikiLinkMatch> findWikiLinks(QStringView text);

// White space as link targets see it: every Unicode space separator, the tab, vertical tab
// and form feed, the no-break space, U+FEFF and the line terminators.
bool isLinkWhiteSpace(QChar c);
QString trimLinkTarget(QStringView text);

} // namespace zorel::editor::commands
