#pragma once

#include <QByteArray>

namespace zorel::editor::format {

// cmark closes a link by walking every emphasis delimiter still open in its paragraph, so a
// paragraph with n links among n emphasis markers takes n² steps, and some runs of
// emphasis markers alone take as many: megabytes of such text would take minutes to read. The
// paragraphs and headings that would cost the most are cut into paragraphs small enough to read
// quickly, until the whole text is cheap; any text that is cheap already (every note written by
// hand) is returned as it is.
QByteArray splitCostlyParagraphs(const QByteArray& utf8);

} // namespace zorel::editor::format
