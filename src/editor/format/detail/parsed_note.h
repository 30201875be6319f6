#pragma once

#include "editor/format/detail/cmark_parser.h"
#include "editor/format/detail/html_tree.h"
#include "editor/format/detail/kept_source.h"

#include <QString>

#include <memory>
#include <optional>

namespace zorel::editor::format {

// A note parsed by cmark and readied for reading: over-deep containers read as their source
// text, destinations normalised, refused ones left as text, what the document has no node
// for kept as source.
struct ParsedNote {
    ParsedNote(qsizetype bytes, Footnotes footnotes);

    // The HTML the note renders as (characters an HTML parser would replace as references).
    QByteArray html() const;
    // The element tree of that HTML built from cmark's tree without the HTML
    // (cmark_html_tree.h); none where the HTML has to be parsed. The reader's fast way.
    // It takes over the memory of `spare`, a tree done with.
    std::optional<HtmlTree> htmlTree(HtmlTree spare = {}) const;

    CmarkParser parser;
    CmarkTree root;
    qsizetype bytes;
    std::deque<KeptSource> keptSources; // the custom nodes of `root` point here
    // Where a fence or raw HTML left open to the note's end begins (a byte offset), when it
    // took in what keeps the footnotes before it in place: cmark then moved them after it,
    // into its text on the next read. Read as two runs cut there, they stay where they are.
    std::optional<qsizetype> footnotesKeptBefore;
};

std::unique_ptr<ParsedNote> parseNote(const QString& markdown);

// The two steps of parseNote: the note's UTF-8 with costly tables and paragraphs made
// cheap, and the parse of that (or of a run of its whole blocks).
QByteArray preparedSource(const QString& markdown);
QByteArray preparedSourceFromUtf8(QByteArray utf8);
std::unique_ptr<ParsedNote> parsePreparedSource(const QByteArray& utf8);

// The same in one call each, for comparing the two ways.
QByteArray markdownToHtml(const QString& markdown);
std::optional<HtmlTree> markdownToHtmlTree(const QString& markdown);

} // namespace zorel::editor::format
