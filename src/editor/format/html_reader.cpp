#include "editor/format/html_reader.h"

#include "editor/format/detail/html_nesting.h"
#include "editor/format/detail/html_tree_reader.h"

namespace zorel::editor::format {

Node documentFromHtml(const QByteArray& utf8Html) {
    return documentFromHtmlText(utf8Html, CodeSpaces::Collapsed);
}

HtmlTree htmlTreeFromHtmlText(const QByteArray& utf8Html) {
    // Nothing deeper is read as structure anyway (maxElementDepth), and gumbo's work grows
    // with the depth at every tag and every character of text.
    const QByteArray html = withBoundedNesting(utf8Html, maxElementDepth);
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, html.constData(), size_t(html.size()));
    HtmlTree tree = htmlTreeFromGumbo(*output);
    gumbo_destroy_output(&options, output);
    return tree;
}

Node documentFromHtmlText(const QByteArray& utf8Html, CodeSpaces codeSpaces) {
    return documentFromHtmlTree(htmlTreeFromHtmlText(utf8Html), codeSpaces);
}

Node documentFromHtml(const QString& html) {
    return documentFromHtml(html.toUtf8());
}

} // namespace zorel::editor::format
