/*
 * Writes a document's blocks and their inline content as HTML text. writeBlocks and writeBlock
 * recurse over block nodes, and writeInline turns each inline node's marks into nested tags
 * through openingTag and closingTag. Text goes through escapeHtml, and attribute values also have
 * their double quotes escaped.
 */
#include "editor/format/html_writer.h"

#include <QJsonValue>

namespace zorel::editor::format {

namespace {

// Values are always written inside double quotes, so '"' is the only character escaped beyond
// escapeHtml; single quotes stay as they are.
QString escapeAttribute(const QString& text) {
    QString escaped = escapeHtml(text);
    escaped.replace(u'"', QStringLiteral("&quot;"));
    return escaped;
}

// A non-string value is written through QVariant, so the number 3 becomes "3" and true becomes
// "true".
QString attributeText(const char* name, const QJsonValue& value) {
    QString text = value.isString() ? value.toString() : value.toVariant().toString();
    return u' ' + QLatin1String(name) + QStringLiteral("=\"") + escapeAttribute(text) + u'"';
}

// A null or absent attribute writes nothing, but an empty string still writes name="".
QString optionalAttribute(const Attrs& attrs, const char* name) {
    const QJsonValue value = attrs.value(QLatin1String(name));
    return value.isNull() || value.isUndefined() ? QString() : attributeText(name, value);
}

// Tags stay open across nodes for the longest shared prefix of their marks. For example, with
// [Bold, Italic] followed by [Bold, Code], common is 1, so "</em>" is written and then "<code>",
// while "<strong>" stays open.
void writeInline(const Fragment& content, QString& out) {
    MarkSet open;
    auto closeTo = [&](qsizetype keep) {
        while (open.size() > keep) {
            out += closingTag(open.back());
            open.pop_back();
        }
    };
    for (const Node& node : content) {
        const MarkSet& marks = node.marks();
        qsizetype common = 0;
        while (common < open.size() && common < marks.size() && open[common] == marks[common])
            ++common;
        // Tags past the prefix close before the new ones open, which keeps the tags properly
        // nested.
        closeTo(common);
        for (qsizetype i = common; i < marks.size(); ++i) {
            out += openingTag(marks[i]);
            open.append(marks[i]);
        }
        // Inline nodes of any other type write no content, though their marks were opened above.
        if (node.isText()) {
            out += escapeHtml(node.textValue());
        } else if (node.type() == NodeType::HardBreak) {
            out += QStringLiteral("<br>");
        } else if (node.type() == NodeType::InlineSource) {
            // Other programs show the text; this reader takes the attribute.
            const QString text = node.attrs().value("text").toString();
            out += QStringLiteral("<span") + attributeText("data-inline-source", text) + u'>' +
                   escapeHtml(text) + QStringLiteral("</span>");
        }
    }
    // Closes whatever is still open after the last node, so the paragraph or heading tag that
    // follows is not written inside a mark.
    closeTo(0);
}

// Declared ahead because writeBlocks and writeBlock call each other for nested blocks.
void writeBlock(const Node& node, QString& out);

void writeBlocks(const Fragment& blocks, QString& out) {
    for (const Node& child : blocks)
        writeBlock(child, out);
}

void writeBlock(const Node& node, QString& out) {
    const Attrs& attrs = node.attrs();
    switch (node.type()) {
    case NodeType::Paragraph:
        out += QStringLiteral("<p>");
        writeInline(node.content(), out);
        out += QStringLiteral("</p>");
        break;
    case NodeType::Heading: {
        // A missing level is written as h1.
        const QString level = QString::number(attrs.value("level").toInt(1));
        out += QStringLiteral("<h") + level + u'>';
        writeInline(node.content(), out);
        out += QStringLiteral("</h") + level + u'>';
        break;
    }
    case NodeType::Blockquote:
        out += QStringLiteral("<blockquote>");
        writeBlocks(node.content(), out);
        out += QStringLiteral("</blockquote>");
        break;
    case NodeType::BulletList:
    case NodeType::OrderedList: {
        const bool bullet = node.type() == NodeType::BulletList;
        out += bullet ? QStringLiteral("<ul") : QStringLiteral("<ol");
        // A missing start reads as 1, and a start of 1 writes no attribute.
        if (!bullet && attrs.value("start").toInt(1) != 1)
            out += attributeText("start", attrs.value("start"));
        // Tightness is written both as a class and as a data attribute.
        if (attrs.value("tight").toBool())
            out += QStringLiteral(" class=\"tight\" data-tight=\"true\"");
        out += u'>';
        writeBlocks(node.content(), out);
        out += bullet ? QStringLiteral("</ul>") : QStringLiteral("</ol>");
        break;
    }
    case NodeType::ListItem:
        out += QStringLiteral("<li>");
        writeBlocks(node.content(), out);
        out += QStringLiteral("</li>");
        break;
    case NodeType::CodeBlock: {
        out += QStringLiteral("<pre><code");
        const QJsonValue language = attrs.value("language");
        // A meta value is written only when a language string is present.
        if (language.isString()) {
            out +=
                QStringLiteral(" class=\"language-") + escapeAttribute(language.toString()) + u'"';
            if (attrs.value("meta").isString())
                out += attributeText("data-meta", attrs.value("meta"));
        }
        out += u'>' + escapeHtml(node.textContent()) + QStringLiteral("</code></pre>");
        break;
    }
    case NodeType::SourceBlock: {
        // An HTML parser drops a line feed that directly follows "<pre>".
        const QString text = node.textContent();
        // Text "\nx" is written as "<pre ...>\n\nx</pre>", so after the parser drops the first
        // line feed, the text still begins with its own.
        out += QStringLiteral("<pre") + attributeText("data-source-kind", attrs.value("kind")) +
               u'>' + (text.startsWith(u'\n') ? QStringLiteral("\n") : QString()) +
               escapeHtml(text) + QStringLiteral("</pre>");
        break;
    }
    case NodeType::HorizontalRule:
        out += QStringLiteral("<hr>");
        break;
    case NodeType::Image:
        out += QStringLiteral("<img");
        // Each of the five attributes is written in this order and skipped when absent or null.
        for (const char* name : {"src", "alt", "title", "width", "height"})
            out += optionalAttribute(attrs, name);
        out += u'>';
        break;
    // Other node types are written as nothing, including their content.
    default:
        break;
    }
}

} // namespace

// Only '&', '<' and '>' are escaped. The reserve is a lower bound, since every escape makes the
// text longer.
QString escapeHtml(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QString openingTag(const Mark& mark) {
    switch (mark.type) {
    case MarkType::Link:
        // Link attributes are written in a fixed order, and any that are absent are left out.
        return QStringLiteral("<a") + optionalAttribute(mark.attrs, "href") +
               optionalAttribute(mark.attrs, "target") + optionalAttribute(mark.attrs, "rel") +
               optionalAttribute(mark.attrs, "class") + optionalAttribute(mark.attrs, "title") +
               u'>';
    case MarkType::TextStyle: {
        QStringList declarations;
        const QJsonValue color = mark.attrs.value("color");
        const QJsonValue fontSize = mark.attrs.value("fontSize");
        // Only string values count. Color "red" and font size "12px" give style="color: red;
        // font-size: 12px".
        if (color.isString())
            declarations << QStringLiteral("color: ") + color.toString();
        if (fontSize.isString())
            declarations << QStringLiteral("font-size: ") + fontSize.toString();
        // A bare span is still written so that closingTag's "</span>" has an opening tag to match.
        if (declarations.isEmpty())
            return QStringLiteral("<span>");
        return QStringLiteral("<span style=\"") + escapeAttribute(declarations.join(u"; ")) +
               QStringLiteral("\">");
    }
    case MarkType::Bold:
        return QStringLiteral("<strong>");
    case MarkType::Code:
        return QStringLiteral("<code>");
    case MarkType::Italic:
        return QStringLiteral("<em>");
    case MarkType::Strike:
        return QStringLiteral("<s>");
    case MarkType::Underline:
        return QStringLiteral("<u>");
    }
    // Reached only for a type value outside the listed cases, and writes nothing.
    return {};
}

QString closingTag(const Mark& mark) {
    switch (mark.type) {
    case MarkType::Link:
        return QStringLiteral("</a>");
    case MarkType::TextStyle:
        return QStringLiteral("</span>");
    case MarkType::Bold:
        return QStringLiteral("</strong>");
    case MarkType::Code:
        return QStringLiteral("</code>");
    case MarkType::Italic:
        return QStringLiteral("</em>");
    case MarkType::Strike:
        return QStringLiteral("</s>");
    case MarkType::Underline:
        return QStringLiteral("</u>");
    }
    return {};
}

QString fragmentToHtml(const Fragment& blocks) {
    QString out;
    writeBlocks(blocks, out);
    return out;
}

// Writes only the document's children, with no wrapping element.
QString documentToHtml(const Node& doc) {
    return fragmentToHtml(doc.content());
}

} // namespace zorel::editor::format
