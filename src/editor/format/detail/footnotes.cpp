#include "editor/format/detail/footnotes.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <algorithm>

namespace zorel::editor::format {

QByteArray referencesToEveryFootnote(const QByteArray& utf8) {
    static const QRegularExpression definition(QStringLiteral(R"(^[ \t>]*\[\^([^\]\s]+)\]:)"),
                                               QRegularExpression::MultilineOption);
    QSet<QString> seen;
    QString references;
    for (auto it = definition.globalMatch(QString::fromUtf8(utf8)); it.hasNext();) {
        const QString label = it.next().captured(1);
        if (seen.contains(label))
            continue;
        seen.insert(label);
        references += QStringLiteral("[^") + label + u']';
    }
    return references.isEmpty() ? QByteArray() : "\n\n" + references.toUtf8();
}

std::optional<std::vector<cmark_node*>> restoreFootnotes(cmark_node* root, int addedLine) {
    cmark_node* added = nullptr;
    std::vector<cmark_node*> definitions;
    for (cmark_node* child = cmark_node_first_child(root); child; child = cmark_node_next(child)) {
        if (cmark_node_get_type(child) == CMARK_NODE_FOOTNOTE_DEFINITION)
            definitions.push_back(child);
        else if (cmark_node_get_type(child) == CMARK_NODE_PARAGRAPH &&
                 cmark_node_get_start_line(child) == addedLine)
            added = child;
    }
    if (!added)
        return std::nullopt;
    cmark_node_free(added); // unlinks it
    for (cmark_node* definition : definitions)
        cmark_node_unlink(definition);
    // In the order of the text, each before the first block that starts after it.
    std::vector<cmark_node*> byLine = definitions;
    std::stable_sort(byLine.begin(), byLine.end(), [](cmark_node* a, cmark_node* b) {
        return cmark_node_get_start_line(a) < cmark_node_get_start_line(b);
    });
    cmark_node* before = cmark_node_first_child(root);
    for (cmark_node* definition : byLine) {
        const int line = cmark_node_get_start_line(definition);
        while (before && cmark_node_get_start_line(before) <= line)
            before = cmark_node_next(before);
        if (before)
            cmark_node_insert_before(before, definition);
        else
            cmark_node_append_child(root, definition);
    }
    return definitions;
}

} // namespace zorel::editor::format
