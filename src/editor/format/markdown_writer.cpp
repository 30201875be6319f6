#include "editor/format/markdown_writer.h"

#include "editor/format/inline_writer.h"
#include "editor/format/markdown_escape.h"

#include <QJsonValue>
#include <QStringList>

namespace zorel::editor::format {

namespace {

QStringList writeBlock(const Node& block, const Node& parent, int index);

QString fenceFor(const QString& code) {
    int longest = 0;
    for (int i = 0, run = 0; i < code.size(); ++i) {
        run = code[i] == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(longest >= 3 ? longest + 1 : 3, u'`');
}

QString escapeImageSource(const QString& src) {
    QString escaped;
    for (QChar c : src) {
        if (c == u'(' || c == u')')
            escaped += u'\\';
        escaped += c;
    }
    if (src.contains(u' ') || src.contains(u'\n') || src.contains(u'\t'))
        return u'<' +
               escaped.replace(u'<', QStringLiteral("\\<")).replace(u'>', QStringLiteral("\\>")) +
               u'>';
    return escaped;
}

QStringList splitLines(const QString& text) {
    return text.split(u'\n');
}

// Whether two blocks inside an item of a tight list may stand on consecutive lines: a
// blank line between them would make the list loose when read again.
bool joinsWithoutBlankLine(const Node& previous, const Node& next) {
    if (isListType(next.type()))
        return true;
    switch (previous.type()) {
    case NodeType::Heading:
    case NodeType::CodeBlock:
    case NodeType::HorizontalRule:
        return true;
    case NodeType::Paragraph:
        return next.type() == NodeType::Heading || next.type() == NodeType::CodeBlock ||
               next.type() == NodeType::Blockquote;
    default:
        return false;
    }
}

// The blocks of a container, separated by one empty line; inside an item of a tight list
// blocks that can follow each other directly do, and a list directly after a list of its
// own type gets two empty lines so that the two stay apart.
QStringList writeBlocks(const Node& container, bool tightItem) {
    QStringList lines;
    const Node* previous = nullptr;
    for (int i = 0; i < container.childCount(); ++i) {
        const Node& child = container.child(i);
        const QStringList childLines = writeBlock(child, container, i);
        if (childLines.isEmpty())
            continue;
        if (previous) {
            if (tightItem && joinsWithoutBlankLine(*previous, child)) {
                // directly on the next line
            } else if (isListType(child.type()) && previous->type() == child.type()) {
                lines << QString() << QString();
            } else {
                lines << QString();
            }
        }
        lines += childLines;
        previous = &child;
    }
    return lines;
}

QString withoutTrailingSpaces(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QStringList prefixed(const QStringList& lines, const QString& first, const QString& rest,
                     const QString& emptyLine) {
    QStringList result;
    result.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (i == 0)
            result << (line.isEmpty() ? withoutTrailingSpaces(first) : first + line);
        else
            result << (line.isEmpty() ? emptyLine : rest + line);
    }
    return result;
}

QStringList writeList(const Node& list, const Node& parent, int index) {
    const bool ordered = list.type() == NodeType::OrderedList;
    const bool tight = list.attrs().value("tight").toBool(true);
    QString delimiter = QStringLiteral(". ");
    int first = 1;
    int width = 1;
    if (ordered) {
        // Ordered lists right after ordered lists alternate their delimiter, so that
        // each reads back as a list of its own.
        int before = 0;
        for (int i = index - 1; i >= 0 && parent.child(i).type() == NodeType::OrderedList; --i)
            ++before;
        if (before % 2 == 1)
            delimiter = QStringLiteral(") ");
        first = std::max(1, list.attrs().value("start").toInt(1));
        width = int(QString::number(qint64(first) + list.childCount() - 1).size());
    }
    QStringList lines;
    for (int i = 0; i < list.childCount(); ++i) {
        const Node& item = list.child(i);
        const QString marker =
            ordered ? QString::number(qint64(first) + i).rightJustified(width) + delimiter
                    : QStringLiteral("- ");
        QStringList itemLines = writeBlocks(item, tight);
        if (itemLines.isEmpty())
            itemLines << QString();
        // "- ---" would read as one rule, not as an item holding a rule.
        if (itemLines.front() == u"---")
            itemLines.front() = QStringLiteral("***");
        if (i > 0 && !tight)
            lines << QString();
        lines += prefixed(itemLines, marker, QString(marker.size(), u' '), QString());
    }
    return lines;
}

QStringList writeBlock(const Node& block, const Node& parent, int index) {
    switch (block.type()) {
    case NodeType::Paragraph: {
        const QString text = writeInlineContent(block.content(), true);
        return text.isEmpty() ? QStringList() : splitLines(text);
    }
    case NodeType::Heading: {
        const int level = std::clamp(block.attrs().value("level").toInt(1), 1, 6);
        QString text = writeInlineContent(block.content(), false);
        text.replace(QStringLiteral("\\\n"), QStringLiteral(" "));
        return {QString(level, u'#') + u' ' + escapeHeadingEnd(text)};
    }
    case NodeType::CodeBlock: {
        const QString code = block.textContent();
        const QString fence = fenceFor(code);
        const QJsonValue language = block.attrs().value("language");
        QStringList lines{fence + (language.isString() ? language.toString() : QString())};
        // Always a line feed after the code: the reader takes one away, so code that ends
        // with a line feed keeps it.
        lines += splitLines(code);
        lines << fence;
        return lines;
    }
    case NodeType::Blockquote: {
        const QStringList inner = writeBlocks(block, false);
        // An empty quote still shows as one, so it is written as an empty one.
        if (inner.isEmpty())
            return {QStringLiteral(">")};
        return prefixed(inner, QStringLiteral("> "), QStringLiteral("> "), QStringLiteral(">"));
    }
    case NodeType::BulletList:
    case NodeType::OrderedList:
        return writeList(block, parent, index);
    case NodeType::HorizontalRule:
        return {QStringLiteral("---")};
    case NodeType::Image: {
        const Attrs& attrs = block.attrs();
        QString line = QStringLiteral("![") + escapeMarkdownText(attrs.value("alt").toString()) +
                       QStringLiteral("](") + escapeImageSource(attrs.value("src").toString());
        if (attrs.value("title").isString()) {
            QString title = attrs.value("title").toString();
            title.replace(u'"', QStringLiteral("\\\""));
            line += QStringLiteral(" \"") + title + u'"';
        }
        return {line + u')'};
    }
    default:
        return {};
    }
}

} // namespace

QString writeMarkdown(const Node& doc) {
    return writeBlocks(doc, false).join(u'\n');
}

} // namespace zorel::editor::format
