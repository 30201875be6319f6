#pragma once

#include <QByteArray>

namespace zorel::editor::format {

// gumbo looks through its stack of open elements at nearly every tag and character, so
// HTML nested thousands of elements deep takes it quadratic time: a few hundred kilobytes
// of "<div>" would take minutes. Returns the HTML without the start tags that would open
// an element deeper than `maxDepth`, and without as many of the end tags that follow: the
// content of those elements stays, in the deepest element kept, as a reader that reads
// deep elements as their text would have it. HTML within the depth, which is all HTML
// written by hand or by a program, is returned as it is.
//
// The depth is estimated as a parser keeps it: void elements and elements whose end tag
// may be left out (p, li, td...) do not count, an end tag closes one element, and the
// content of comments, scripts and other raw-text elements is skipped.
QByteArray withBoundedNesting(const QByteArray& html, int maxDepth);

} // namespace zorel::editor::format
