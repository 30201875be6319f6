#include "editor/format/markdown_writer.h"
#include "editor/format/markdown_reader.h"

#include "editor/format/detail/inline_writer.h"
#include "editor/format/detail/link_destination.h"
#include "editor/format/detail/markdown_escape.h"
#include "editor/model/large_pages.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>
#include <vector>

namespace zorel::editor::format {

namespace {

// Three backticks, or one more than the longest run of three or more in the code. An info
// string after backticks may not hold one: a language that does is fenced with tildes.
QString fenceFor(const QString& code, const QString& language) {
    const QChar mark = language.contains(u'`') ? u'~' : u'`';
    int longest = 0;
    for (int i = 0, run = 0; i < code.size(); ++i) {
        run = code[i] == mark ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return QString(longest >= 3 ? longest + 1 : 3, mark);
}

// The source as the reader keeps it (see escapeDestination), its parentheses escaped.
QString escapeImageSource(const QString& original) {
    const QString src = encodeEntityStarts(normalizeDestination(original));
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

bool isReaderSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Whether inline content writes anything that reads back: hard breaks and white space alone
// do not. A non-breaking space is text.
bool hasVisibleText(const Fragment& content) {
    for (const Node& child : content)
        if (child.type() == NodeType::InlineSource ||
            (child.isText() &&
             (findMarkType(child.marks(), MarkType::Code) ||
              !std::all_of(child.textValue().begin(), child.textValue().end(), isReaderSpace))))
            return true;
    return false;
}

// A heading is one line: each hard break in it becomes a space (carrying the marks on both
// sides), and the white space it then has is made what the reader will make of it, one
// space between words and none at the ends, so that the heading is written as it reads
// back.
Fragment headingLine(const Fragment& content) {
    const int count = content.childCount();
    bool hasBreak = false;
    for (const Node& child : content)
        hasBreak = hasBreak || child.type() == NodeType::HardBreak;
    if (!hasBreak)
        return content;
    std::vector<Node> nodes;
    bool spaceBefore = true; // white space at the start goes
    for (int i = 0; i < count; ++i) {
        const Node& child = content.child(i);
        Node text = child;
        if (child.type() == NodeType::HardBreak) {
            MarkSet marks;
            if (i > 0 && i + 1 < count)
                for (const Mark& mark : content.child(i - 1).marks())
                    if (markInSet(content.child(i + 1).marks(), mark))
                        marks.append(mark);
            text = Node::text(QStringLiteral(" "), marks);
        } else if (!child.isText()) {
            nodes.push_back(child);
            spaceBefore = false;
            continue;
        }
        QString value;
        for (QChar c : text.textValue()) {
            const bool space = isReaderSpace(c);
            if (space && spaceBefore)
                continue;
            value += space ? QChar(u' ') : c;
            spaceBefore = space;
        }
        if (value.isEmpty())
            continue;
        if (!nodes.empty() && nodes.back().isText() && nodes.back().marks() == text.marks())
            nodes.back() = nodes.back().withText(nodes.back().textValue() + value);
        else
            nodes.push_back(text.withText(value));
    }
    while (!nodes.empty() && nodes.back().isText() && nodes.back().textValue().endsWith(u' ')) {
        const QString value = nodes.back().textValue().chopped(1);
        if (value.isEmpty())
            nodes.pop_back();
        else
            nodes.back() = nodes.back().withText(value);
    }
    return Fragment(std::move(nodes));
}

// Whether a list written on the line after a paragraph starts a list there instead of
// continuing the paragraph: only a bullet or a list numbered from 1, with text in its first
// item, may.
bool interruptsParagraph(const Node& list) {
    if (list.type() == NodeType::OrderedList &&
        list.attrs().value(QLatin1String("start")).toInteger(1) > 1)
        return false;
    const Node& firstBlock = list.firstChild().firstChild();
    return firstBlock.type() == NodeType::Paragraph && hasVisibleText(firstBlock.content());
}

// A list item whose text starts with "[ ] ", "[x] " or "[X] " is a task in other tools: its
// marker is written as it stands (it reads back as the same text).
void unescapeTaskMarker(QString& text) {
    for (const QLatin1String marker :
         {QLatin1String("\\[ \\] "), QLatin1String("\\[x\\] "), QLatin1String("\\[X\\] ")}) {
        if (text.startsWith(marker)) {
            text.replace(0, marker.size(), QStringLiteral("[") + marker[2] + QStringLiteral("] "));
            return;
        }
    }
}

// A fence's info string reads backslash escapes and character references as text does.
QString escapeInfo(const QString& info) {
    QString escaped;
    for (qsizetype i = 0; i < info.size(); ++i) {
        const char16_t next = i + 1 < info.size() ? info[i + 1].unicode() : u' ';
        const bool beforePunctuation =
            next > u' ' && next < 0x7f && !QChar::isLetterOrNumber(char32_t(next));
        if (info[i] == u'\\' && beforePunctuation)
            escaped += u'\\';
        escaped += info[i];
    }
    return encodeEntityStarts(escaped);
}

bool isList(const Node& block) {
    return block.type() == NodeType::BulletList || block.type() == NodeType::OrderedList;
}

qsizetype leadingSpaces(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u' ')
        ++n;
    return n;
}

// Whether kept source can start directly under a paragraph line: a footnote definition, or
// HTML that opens one of the blocks that may interrupt a paragraph. (A table could, but cmark then
// reads the list as loose all the same.)
bool sourceInterruptsParagraph(const Node& source) {
    const QString kind = source.attrs().value(QLatin1String("kind")).toString();
    if (kind == u"footnote")
        return true;
    if (kind != u"html")
        return false;
    return opensHtmlBlockInParagraph(source.textContent());
}

// Whether kept HTML runs on to the next blank line, taking in the lines after it: all but
// a script, comment, declaration, instruction or CDATA section whose end its last line holds.
bool htmlRunsOn(const Node& source) {
    if (source.type() != NodeType::SourceBlock ||
        source.attrs().value(QLatin1String("kind")).toString() != u"html")
        return false;
    static const QRegularExpression closedKinds(
        QStringLiteral("^ {0,3}(?:<(?:script|pre|style|textarea)(?:[\\s>]|$).*</(?:script|pre|"
                       "style|textarea)>|<!--.*-->|<\\?.*\\?>|<![A-Za-z].*>|<!\\[CDATA\\[.*\\]\\]>)"
                       "[^\\n]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return !closedKinds.match(source.textContent()).hasMatch();
}

// Whether two blocks inside an item of a tight list may stand on consecutive lines, reading
// back as the same two blocks: a blank line between them would make the list loose.
bool joinsWithoutBlankLine(const Node& previous, const Node& next) {
    const NodeType before = previous.type();
    // Blocks that end on their own line: what follows cannot continue them.
    const bool closed = before == NodeType::Heading || before == NodeType::CodeBlock ||
                        before == NodeType::HorizontalRule;
    if (htmlRunsOn(previous))
        return false;
    switch (next.type()) {
    case NodeType::SourceBlock:
        return closed || (before == NodeType::Paragraph && sourceInterruptsParagraph(next));
    case NodeType::Heading:
    case NodeType::CodeBlock:
        return true;
    case NodeType::Blockquote:
        return before != NodeType::Blockquote;
    case NodeType::BulletList:
    case NodeType::OrderedList:
        if (closed)
            return true;
        // A paragraph, or one at the end of a quote or list, would take it in.
        return before != next.type() && interruptsParagraph(next);
    case NodeType::Image:
        // Written on the line after text, it is lifted out of that paragraph again.
        return closed || before == NodeType::Paragraph || before == NodeType::Image;
    default:
        return closed;
    }
}

// A paragraph that writes nothing takes no place among its siblings.
bool writesNothing(const Node& block) {
    return block.type() == NodeType::Paragraph && !hasVisibleText(block.content());
}

// The sibling before the block that writes something, if any: one that writes nothing
// leaves the blocks around it side by side.
const Node* writtenBefore(const Node& parent, int index) {
    for (int before = index - 1; before >= 0; --before)
        if (!writesNothing(parent.child(before)))
            return &parent.child(before);
    return nullptr;
}

// Whether some item of the list holds two blocks that cannot follow each other without a
// blank line: the list then reads back loose, so it is written loose at once.
bool needsBlankLines(const Node& list) {
    for (const Node& item : list.content()) {
        const Node* previous = nullptr;
        for (const Node& block : item.content()) {
            if (writesNothing(block))
                continue;
            if (previous && !joinsWithoutBlankLine(*previous, block))
                return true;
            previous = &block;
        }
    }
    return false;
}

// Whether the block, directly in a list item, renders a paragraph element there in a
// loose list: a list is read back loose only by such elements of its own items. Kept source
// may hold one.
bool rendersItemParagraph(const Node& block) {
    switch (block.type()) {
    case NodeType::Paragraph:
        return hasVisibleText(block.content());
    case NodeType::Image: // written as a paragraph holding it
    case NodeType::SourceBlock:
        return true;
    default:
        return false;
    }
}

// Whether the list is written without blank lines between its items. A loose list whose
// items hold no block that renders a paragraph element (only headings, code, rules, quotes,
// lists and empty paragraphs) reads back tight whatever its spacing: it is written as that
// tight list at once.
bool writtenTight(const Node& list) {
    if (!list.attrs().value(QLatin1String("tight")).toBool(true)) {
        for (const Node& item : list.content())
            for (const Node& block : item.content())
                if (rendersItemParagraph(block))
                    return false;
    }
    return !needsBlankLines(list);
}

// Writes blocks line by line into one string. Containers put a prefix before each of their
// lines: a quote "> " (">" on an empty line), a list item its marker on its first line and
// as many spaces on the others (nothing on an empty line).
class BlockWriter {
public:
    WrittenMarkdown write(const Node& doc) {
        // Markdown takes about as many characters as the document has positions, and up to
        // half more for its markup: a long note's text is then not copied as it grows.
        m_out.reserve(expectedSize(doc));
        editor::detail::adviseLargePages(m_out.data(), size_t(m_out.capacity()) * sizeof(QChar));
        writeBlocks(doc, Spacing::Loose);
        return {std::move(m_out), m_marksNarrowed};
    }

    // The same as UTF-8, converted a part at a time: a long note's text is not held in
    // UTF-16 as well. A part ends at a line's end, so that no character is cut in two.
    QByteArray writeUtf8(const Node& doc) {
        m_utf8.emplace().reserve(expectedSize(doc));
        editor::detail::adviseLargePages(m_utf8->data(), size_t(m_utf8->capacity()));
        writeBlocks(doc, Spacing::Loose);
        *m_utf8 += m_out.toUtf8();
        return *std::move(m_utf8);
    }

    MarksNarrowed marksNarrowed() const { return m_marksNarrowed; }

private:
    struct Prefix {
        QString first;
        QString rest;
        QString emptyLine;
        QString emptyFirstLine;               // the first without its trailing spaces
        QStringView ruleOnFirstLine = u"---"; // how a rule is written behind the marker
        bool firstWritten = false;
    };

    // Whether the container is an item of a tight list.
    enum class Spacing { Loose, Tight };

    // The blocks of a container, separated by one empty line; inside an item of a tight
    // list blocks that can follow each other directly do, and a list directly after a list
    // of its own type gets two empty lines so that the two stay apart. A block that writes
    // nothing takes no separator.
    void writeBlocks(const Node& container, Spacing spacing) {
        const Node* previous = nullptr;
        for (int i = 0; i < container.childCount(); ++i) {
            const Node& child = container.child(i);
            if (previous) {
                if (spacing == Spacing::Tight && joinsWithoutBlankLine(*previous, child))
                    separateBy(0);
                else if (isListType(child.type()) && previous->type() == child.type())
                    separateBy(2);
                else
                    separateBy(1);
            }
            const qsizetype linesBefore = m_lines;
            writeBlock(child, container, i);
            if (m_lines == linesBefore) {
                // Its separator goes too; one asked for outside, before the first, stays.
                if (previous)
                    m_pendingBlankLines = 0;
                continue;
            }
            previous = &child;
        }
    }

    // Empty lines to write before the next line, at the current depth.
    void separateBy(int blankLines) {
        m_pendingBlankLines = blankLines;
        m_pendingDepth = m_prefixes.size();
    }

    void writeBlock(const Node& block, const Node& parent, int index) {
        switch (block.type()) {
        case NodeType::Paragraph:
            // White space alone would be an empty line, which ends a list or a quote.
            if (hasVisibleText(block.content())) {
                QString text = writeInline(block.content(), LineStarts::Escape);
                if (parent.type() == NodeType::ListItem && index == 0)
                    unescapeTaskMarker(text);
                writeLines(withParagraphStartKept(text));
            }
            break;
        case NodeType::Heading: {
            const int level =
                std::clamp(block.attrs().value(QLatin1String("level")).toInt(1), 1, 6);
            const Fragment line = headingLine(block.content());
            const QString text = writeInline(line, LineStarts::Keep);
            // Kept source over several lines (a comment, say) would end a heading written
            // with hashes: a heading of level 1 or 2, the only ones to hold such source, is
            // underlined instead, its lines written as a paragraph's.
            if (level <= 2 && text.contains(u'\n')) {
                writeLines(withParagraphStartKept(writeInline(line, LineStarts::Escape)));
                writeLine(level == 1 ? u"===" : u"---");
                break;
            }
            writeLine(QString(level, u'#') + u' ' + escapeHeadingEnd(text));
            break;
        }
        case NodeType::CodeBlock: {
            const QString code = block.textContent();
            const QJsonValue language = block.attrs().value(QLatin1String("language"));
            const QJsonValue meta = block.attrs().value(QLatin1String("meta"));
            QString info = language.isString() ? language.toString() : QString();
            if (!info.isEmpty() && meta.isString() && !meta.toString().isEmpty())
                info += u' ' + meta.toString();
            const QString fence = fenceFor(code, info);
            writeLine(fence + escapeInfo(info));
            // Always a line feed after the code: the reader takes one away, so code that ends
            // with a line feed keeps it.
            writeEachLine(code);
            writeLine(fence);
            break;
        }
        case NodeType::Blockquote: {
            m_prefixes.push_back({QStringLiteral("> "), QStringLiteral("> "), QStringLiteral(">"),
                                  QStringLiteral(">")});
            writeBlocks(block, Spacing::Loose);
            // An empty quote still shows as one, so it is written as an empty one.
            if (!m_prefixes.back().firstWritten)
                writeLine({});
            m_prefixes.pop_back();
            break;
        }
        case NodeType::BulletList:
        case NodeType::OrderedList:
            writeList(block, parent, index);
            break;
        case NodeType::HorizontalRule:
            writeLine(u"---");
            break;
        case NodeType::SourceBlock: {
            QString text = block.textContent();
            // Indented under a list, its first line would be read as the last item's; first
            // in an item, its indent would move where the item's content starts.
            const bool firstInItem = parent.type() == NodeType::ListItem &&
                                     (index == 0 || (index == 1 && writesNothing(parent.child(0))));
            const Node* before = writtenBefore(parent, index);
            if ((before && isList(*before)) || firstInItem)
                text.remove(0, leadingSpaces(text));
            if (block.attrs().value(QLatin1String("kind")).toString() == u"table")
                text = withTableStartKept(text);
            writeEachLine(text);
            break;
        }
        case NodeType::Image: {
            const Attrs& attrs = block.attrs();
            QString line = QStringLiteral("![") +
                           escapeAltText(attrs.value(QLatin1String("alt")).toString()) +
                           QStringLiteral("](") +
                           escapeImageSource(attrs.value(QLatin1String("src")).toString());
            if (attrs.value(QLatin1String("title")).isString())
                line += quotedTitle(attrs.value(QLatin1String("title")).toString());
            writeLine(line + u')');
            break;
        }
        default:
            break;
        }
    }

    void writeList(const Node& list, const Node& parent, int index) {
        const bool ordered = list.type() == NodeType::OrderedList;
        const bool tight = writtenTight(list);
        QString delimiter = QStringLiteral(". ");
        qint64 first = 1;
        int width = 1;
        // Markdown reads an item's number of up to nine digits only: a longer one is text,
        // which would join the item before it.
        constexpr qint64 largestItemNumber = 999'999'999;
        const auto itemNumber = [&](int item) { return std::min(first + item, largestItemNumber); };
        if (ordered) {
            // Ordered lists right after ordered lists (or with only blocks that write
            // nothing between) alternate their delimiter, so that each reads back as a list
            // of its own.
            int before = 0;
            for (int i = index - 1; i >= 0; --i) {
                if (writesNothing(parent.child(i)))
                    continue;
                if (parent.child(i).type() != NodeType::OrderedList)
                    break;
                ++before;
            }
            if (before % 2 == 1)
                delimiter = QStringLiteral(") ");
            first = std::clamp<qint64>(list.attrs().value(QLatin1String("start")).toInteger(1), 1,
                                       largestItemNumber);
            // Numbers are right-aligned, except on the marker line of an item holding the
            // list: the padding would move where that item's content starts, and the
            // longer numbers below would fall out of it.
            const bool onItemMarkerLine = parent.type() == NodeType::ListItem &&
                                          !m_prefixes.empty() && !m_prefixes.back().firstWritten;
            if (!onItemMarkerLine)
                width = int(QString::number(itemNumber(list.childCount() - 1)).size());
        }
        const QChar bullet = ordered ? QChar() : bulletFor(parent, index);
        for (int i = 0; i < list.childCount(); ++i) {
            if (i > 0 && !tight)
                separateBy(1);
            Prefix item;
            if (ordered) {
                item.first = QString::number(itemNumber(i)).rightJustified(width) + delimiter;
                item.rest = QString(item.first.size(), u' ');
                item.emptyFirstLine = item.first.chopped(1);
            } else {
                item.first = QString(bullet) + u' ';
                item.rest = QStringLiteral("  ");
                item.emptyFirstLine = bullet;
                // "- ---" and "* ***" would read as one rule, not as an item holding one.
                if (bullet == u'-')
                    item.ruleOnFirstLine = u"***";
            }
            m_prefixes.push_back(std::move(item));
            writeBlocks(list.child(i), tight ? Spacing::Tight : Spacing::Loose);
            // An item with nothing in it still shows its marker.
            if (!m_prefixes.back().firstWritten)
                writeLine({});
            m_prefixes.pop_back();
        }
    }

    QString writeInline(const Fragment& content, LineStarts lineStarts) {
        WrittenMarkdown written = writeInlineContent(content, lineStarts);
        if (written.narrowed == MarksNarrowed::Yes)
            m_marksNarrowed = MarksNarrowed::Yes;
        return std::move(written.text);
    }

    // Bullet lists right after bullet lists alternate between "-" and "*": with one marker
    // they would read back as one list. A list whose first marker shares its line with two
    // markers of the same kind before it takes the other one: "- - -" is a rule, not three
    // nested lists.
    QChar bulletFor(const Node& parent, int index) {
        const size_t depth = m_prefixes.size();
        if (m_bulletAtDepth.size() <= depth)
            m_bulletAtDepth.resize(depth + 1);
        QChar bullet = u'-';
        const Node* before = writtenBefore(parent, index);
        if (before && before->type() == NodeType::BulletList)
            bullet = m_bulletAtDepth[depth] == u'-' ? u'*' : u'-';
        else if (markersBeforeOnFirstLine(bullet) >= 2)
            bullet = u'*';
        m_bulletAtDepth[depth] = bullet;
        return bullet;
    }

    // How many bullet markers of this kind end the line not yet written.
    int markersBeforeOnFirstLine(QChar bullet) const {
        int count = 0;
        for (size_t k = m_prefixes.size(); k-- > 0;) {
            const Prefix& prefix = m_prefixes[k];
            if (prefix.firstWritten || prefix.first != QString(bullet) + u' ')
                break;
            ++count;
        }
        return count;
    }

    // The lines of a paragraph's text; an empty text writes none.
    void writeLines(QStringView text) {
        if (!text.isEmpty())
            writeEachLine(text);
    }

    // Every line of the text, an empty one for an empty text.
    void writeEachLine(QStringView text) {
        for (qsizetype start = 0;;) {
            const qsizetype end = text.indexOf(u'\n', start);
            if (end < 0) {
                writeLine(text.sliced(start));
                return;
            }
            writeLine(text.sliced(start, end - start));
            start = end + 1;
        }
    }

    void writeLine(QStringView content) {
        if (m_pendingBlankLines > 0) {
            const int blankLines = m_pendingBlankLines;
            m_pendingBlankLines = 0;
            for (int i = 0; i < blankLines; ++i)
                writePrefixedLine({}, m_pendingDepth);
        }
        if (!m_prefixes.empty() && !m_prefixes.back().firstWritten && content == u"---")
            content = m_prefixes.back().ruleOnFirstLine;
        writePrefixedLine(content, m_prefixes.size());
    }

    // A line inside the first `depth` containers. A container sees the line with the
    // prefixes of the containers inside it, innermost first, to tell whether it is empty.
    void writePrefixedLine(QStringView content, size_t depth) {
        if (m_lines++ > 0) {
            if (m_utf8 && m_out.size() >= utf8PartSize) {
                *m_utf8 += m_out.toUtf8();
                m_out.resize(0);
            }
            m_out += u'\n';
        }
        QVarLengthArray<QStringView, 16> prefixes;
        bool empty = content.isEmpty();
        for (size_t k = depth; k-- > 0;) {
            Prefix& prefix = m_prefixes[k];
            const QStringView part =
                empty ? (prefix.firstWritten ? prefix.emptyLine : prefix.emptyFirstLine)
                      : (prefix.firstWritten ? prefix.rest : prefix.first);
            prefixes.append(part);
            empty = empty && part.isEmpty();
            prefix.firstWritten = true;
        }
        for (qsizetype k = prefixes.size(); k-- > 0;)
            m_out += prefixes[k];
        m_out += content;
    }

    static qsizetype expectedSize(const Node& doc) {
        return doc.content().size() + doc.content().size() / 2;
    }
    static constexpr qsizetype utf8PartSize = 64 * 1024;

    QString m_out;
    std::optional<QByteArray> m_utf8; // the parts of the text written so far, as UTF-8
    qsizetype m_lines = 0;
    std::vector<Prefix> m_prefixes;
    MarksNarrowed m_marksNarrowed = MarksNarrowed::No;
    std::vector<QChar> m_bulletAtDepth; // the marker of the last bullet list at each depth
    int m_pendingBlankLines = 0;
    size_t m_pendingDepth = 0;
};

} // namespace

QString writeMarkdown(const Node& doc) {
    WrittenMarkdown written = BlockWriter().write(doc);
    // Where delimiters moved over text, the text reads back as a document with fewer marks,
    // whose own writing may open its delimiters in another order. Written from the document
    // it reads back as, the text is final at once. Every pass narrows marks, so a few do.
    for (int pass = 0; written.narrowed == MarksNarrowed::Yes && pass < 3; ++pass) {
        WrittenMarkdown again = BlockWriter().write(readMarkdown(written.text));
        if (again.text == written.text)
            break;
        written = std::move(again);
    }
    return std::move(written.text);
}

QByteArray writeMarkdownUtf8(const Node& doc) {
    BlockWriter writer;
    QByteArray utf8 = writer.writeUtf8(doc);
    // Rare: delimiters moved over text, and the note is written from what it reads back as.
    if (writer.marksNarrowed() == MarksNarrowed::Yes)
        return writeMarkdown(doc).toUtf8();
    return utf8;
}

} // namespace zorel::editor::format
