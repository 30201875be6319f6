#include "editor/format/detail/inline_writer.h"

#include "editor/format/detail/link_destination.h"
#include "editor/format/detail/markdown_escape.h"
#include "editor/format/html_writer.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <limits>
#include <list>
#include <optional>
#include <set>
#include <vector>

namespace zorel::editor::format {

namespace {

bool isEmphasis(MarkType type) {
    return type == MarkType::Bold || type == MarkType::Italic || type == MarkType::Strike;
}

// Marks whose markdown delimiters nest in any order: they stay open across runs when only
// marks of these types stand before them, and the one that reaches furthest opens first.
bool isReorderable(MarkType type) {
    return type == MarkType::Bold || type == MarkType::Italic || type == MarkType::Strike ||
           type == MarkType::Link;
}

// White space as the reader sees it next to a delimiter: not a vertical tab, nor a line or
// paragraph separator.
// (Both are asked of most characters next to a delimiter: ASCII is told without Qt's tables.)
bool isMarkdownSpace(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r' || u == u' ';
    return c.category() == QChar::Separator_Space;
}

bool isMarkdownPunctuation(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) // printable, and neither a letter, a digit nor the space
        return u > u' ' && u < 0x7f && !c.isLetterOrNumber();
    return c.isPunct();
}

QStringView delimiterOf(MarkType type) {
    switch (type) {
    case MarkType::Bold:
        return u"**";
    case MarkType::Italic:
        return u"*";
    default:
        return u"~~";
    }
}

QString escapeDestination(const QString& href) {
    // Written as the reader keeps it, so that an address from pasted HTML (which may even
    // hold a line feed, which no destination form can) reads back the same from then on.
    const QString address = encodeEntityStarts(normalizeDestination(href));
    // Printable ASCII without parentheses, quotes or angle brackets stays as it is.
    if (std::all_of(address.begin(), address.end(), [](QChar c) {
            return c > u' ' && c < u'\x7f' && c != u'(' && c != u')' && c != u'"' && c != u'<' &&
                   c != u'>';
        }))
        return address;
    QString escaped;
    for (QChar c : address) {
        if (c == u'(' || c == u')' || c == u'"')
            escaped += u'\\';
        escaped += c;
    }
    // A destination with white space or angle brackets only reads back between "<" and ">".
    static const QRegularExpression needsBrackets(QStringLiteral("[\\s<>]"));
    if (address.contains(needsBrackets)) {
        QString bracketed = escaped;
        bracketed.replace(u'<', QStringLiteral("\\<")).replace(u'>', QStringLiteral("\\>"));
        return u'<' + bracketed + u'>';
    }
    return escaped;
}

// What closes a link: "](", its address and title, ")". A note's links go to a few addresses
// over and over, and escaping one costs far more than finding it among the last few.
QString linkTail(const Mark& link) {
    struct Written {
        QString href;
        QJsonValue title;
        QString tail;
    };
    thread_local std::array<Written, 8> recent;
    thread_local size_t next = 0;
    const QString href = link.attrs.value(QLatin1String("href")).toString();
    const QJsonValue title = link.attrs.value(QLatin1String("title"));
    for (const Written& written : recent)
        if (written.href == href && written.title == title && !written.tail.isNull())
            return written.tail;
    QString tail = QStringLiteral("](") + escapeDestination(href);
    if (title.isString())
        tail += quotedTitle(title.toString());
    tail += u')';
    recent[next] = {href, title, tail};
    next = (next + 1) % recent.size();
    return tail;
}

// The longest run of backticks that cmark reads as a code span's delimiter.
constexpr int longestCodeDelimiter = 80;

// Code as an HTML element, its ASCII punctuation written as references so that no markdown
// inside it is read: for code that no delimiter of backticks can hold.
QString codeElement(const QString& text) {
    QString element = QStringLiteral("<code>");
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && isMarkdownPunctuation(c))
            element += QStringLiteral("&#") + QString::number(c.unicode()) + u';';
        else
            element += c;
    }
    return element + QStringLiteral("</code>");
}

// The shortest run of backticks that the text does not hold and cmark reads as a code
// span's delimiter, if any.
std::optional<int> shortestFreeCodeDelimiter(const QString& text) {
    std::vector<bool> held(size_t(longestCodeDelimiter) + 1, false);
    for (qsizetype i = 0, run = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == u'`') {
            ++run;
        } else if (run > 0) {
            if (run <= longestCodeDelimiter)
                held[size_t(run)] = true;
            run = 0;
        }
    }
    for (int length = 1; length <= longestCodeDelimiter; ++length)
        if (!held[size_t(length)])
            return length;
    return std::nullopt;
}

QString codeSpan(const QString& text) {
    int longest = 0;
    for (int i = 0, run = 0; i < text.size(); ++i) {
        run = text[i] == u'`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (longest == 0) {
        // A span that begins and ends with a space, and holds anything but spaces (a tab
        // will do), loses one on each side when read.
        const bool padded =
            text.size() > 1 && text.front() == u' ' && text.back() == u' ' &&
            std::any_of(text.begin(), text.end(), [](QChar c) { return c != u' '; });
        return padded ? QStringLiteral("` ") + text + QStringLiteral(" `") : u'`' + text + u'`';
    }
    int delimiter = longest + 1;
    if (delimiter > longestCodeDelimiter) {
        const std::optional<int> free = shortestFreeCodeDelimiter(text);
        if (!free)
            return codeElement(text);
        delimiter = *free;
    }
    const QString fence(delimiter, u'`');
    return fence + u' ' + text + u' ' + fence;
}

class InlineWriter {
public:
    // The emphasis marks to write as HTML tags, by the order in which they open.
    using HtmlEmphasis = std::set<int>;

    InlineWriter(LineStarts lineStarts, const HtmlEmphasis& htmlEmphasis)
        : m_lineStarts(lineStarts), m_htmlEmphasis(htmlEmphasis) {}

    MarksNarrowed marksNarrowed() const { return m_marksNarrowed; }

    // Emphasis whose delimiters, once written, would not read back as written: one that
    // would have to move past a link's bracket, an HTML tag or another delimiter to open or
    // close; one that opens right where other emphasis closes with the same character, the
    // two delimiters reading as one run (bold «;(» closing before italic «#» opens as
    // «**(*****#**» reads as neither); one whose opening delimiter could also close emphasis
    // of its character that is open around it, and would. Its serial, or -1 when there is
    // none.
    int emphasisToWriteAsHtml() const {
        if (m_stuckEmphasis >= 0)
            return m_stuckEmphasis;
        for (const Pair& pair : m_pairs) {
            const Token& open = m_tokens[size_t(pair.open)];
            if (open.len == 0)
                continue;
            for (const Pair& other : m_pairs) {
                const Token& otherOpen = m_tokens[size_t(other.open)];
                const Token& otherClose = m_tokens[size_t(other.close)];
                if (otherClose.len == 0 || m_out[otherClose.pos] != m_out[open.pos])
                    continue;
                if (otherClose.pos + otherClose.len == open.pos)
                    return pair.serial;
                if (otherOpen.pos < open.pos && open.pos < otherClose.pos &&
                    closesOpenRun(otherOpen, open))
                    return pair.serial;
            }
        }
        return -1;
    }

    QString write(const Fragment& content) {
        std::vector<const Node*> items;
        items.reserve(size_t(content.childCount()));
        qsizetype textSize = 0;
        for (const Node& child : content) {
            items.push_back(&child);
            textSize += child.textValue().size();
        }
        // Hard breaks with nothing after them write nothing.
        while (!items.empty() && items.back()->type() == NodeType::HardBreak)
            items.pop_back();
        dropEmphasisAtTheEdgeOfWhiteSpace(items);

        m_out.reserve(textSize + textSize / 4 + 16);
        // A paragraph's marks open and close a few times per run: room for that at once,
        // instead of growing a step at a time.
        m_tokens.reserve(2 * items.size() + 8);
        m_open.reserve(8);
        m_pairs.reserve(items.size() + 4);
        m_atLineStart = m_lineStarts == LineStarts::Escape;
        m_items = &items;
        for (size_t i = 0; i < items.size(); ++i) {
            m_index = i;
            const Node* next = i + 1 < items.size() ? items[i + 1] : nullptr;
            const Node* previous = i > 0 ? items[i - 1] : nullptr;
            if (items[i]->type() == NodeType::HardBreak)
                writeHardBreak(next);
            else if (items[i]->isText() || items[i]->type() == NodeType::InlineSource)
                writeRun(*items[i], previous, next);
        }
        closeTo(0);
        adjustDelimiters();
        orderSameExtentEmphasis();
        return m_out;
    }

private:
    // White space alone where emphasis starts or ends is written outside the emphasis, as
    // delimiters cannot hold it: it is written as the text it reads back as, without that
    // emphasis, so that what is written around it is what the next save writes too.
    void dropEmphasisAtTheEdgeOfWhiteSpace(std::vector<const Node*>& items) {
        auto carries = [&](size_t index, const Mark& mark) {
            return index < items.size() && markInSet(items[index]->marks(), mark);
        };
        for (size_t i = 0; i < items.size(); ++i) {
            const Node& run = *items[i];
            if (!run.isText() || !isWhiteSpaceInEmphasis(run))
                continue;
            MarkSet marks;
            for (const Mark& mark : run.marks())
                if (!isEmphasis(mark.type) ||
                    (i > 0 && carries(i - 1, mark) && carries(i + 1, mark)))
                    marks.append(mark);
            if (marks.size() == run.marks().size())
                continue;
            m_edgeWhiteSpace.push_back(run.withMarks(marks));
            items[i] = &m_edgeWhiteSpace.back();
        }
    }

    // The marks of a run in the order they open, pointing into the run's own set: the
    // content outlives the writer.
    using MarkOrder = QVarLengthArray<const Mark*, 8>;

    struct OpenMark {
        const Mark* mark;
        int token;          // the opening delimiter's token, for emphasis written as delimiters
        int serial;         // the order in which emphasis opens, -1 for other marks
        bool html;          // written as HTML tags
        int opening;        // the token that opens it
        int keptBefore = 0; // elements of its tag's name that kept source left open before it
    };
    struct Token {
        qsizetype pos;
        qsizetype len;
    };
    struct Pair {
        int open;
        int close;
        int serial;
        MarkType type;
    };

    void writeRun(const Node& run, const Node* previous, const Node* next) {
        const MarkSet& runMarks = run.marks();
        const bool isCode = findMarkType(runMarks, MarkType::Code);
        // Kept source is written as it came, marks around it like around text.
        const bool source = run.type() == NodeType::InlineSource;
        QStringView text = source ? QStringView() : QStringView(run.textValue());
        if (m_lineStartAfterBreak && !isCode && !source) {
            // A line's leading white space is not read as text: it goes at once.
            text = withoutLeadingLineSpace(text);
            if (text.isEmpty())
                return;
        }
        m_lineStartAfterBreak = false;
        if (isCode) {
            // Code shares a run only with a link, which stays open around it so that
            // linked code, alone or among other text, is one link.
            const Mark* link = findMarkType(runMarks, MarkType::Link);
            const bool linkOpen = link && !m_open.empty() && *m_open.front().mark == *link;
            closeTo(linkOpen ? 1 : 0);
            if (link && !linkOpen)
                openMark(*link);
            emitToken(codeSpan(run.textValue()));
            return;
        }
        const Mark* link = findMarkType(runMarks, MarkType::Link);
        const bool shortLink = writesShortLink(run, previous, next);
        MarkOrder marks = marksInOrder(run, shortLink);
        qsizetype common = stillOpen(marks);
        closeTo(common);
        // White space alone in marks that would open emphasis is written as the white space
        // alone: the delimiters would hold nothing (a bold space is just a space). Kept source
        // has no text here and is never white space.
        if (!source && std::all_of(text.begin(), text.end(), isMarkdownSpace) &&
            std::any_of(marks.begin() + common, marks.end(),
                        [](const Mark* mark) { return isEmphasis(mark->type); })) {
            writePendingSpace();
            writeText(text);
            return;
        }
        openFurthestFirst(marks, common);
        if (source) {
            const qsizetype kept = withoutMarksItsEndTagCloses(
                run.attrs().value(QLatin1String("text")).toString(), marks, common);
            if (kept < common) {
                closeTo(kept);
                common = kept;
                openFurthestFirst(marks, common);
            }
        }

        QStringView leading;
        bool opensEmphasis = false;
        for (qsizetype i = common; i < marks.size(); ++i)
            opensEmphasis = opensEmphasis || isEmphasis(marks[i]->type);
        if (opensEmphasis) {
            qsizetype n = 0;
            while (n < text.size() && isMarkdownSpace(text[n]))
                ++n;
            leading = text.first(n);
            text = text.sliced(n);
        }
        for (qsizetype i = common; i < marks.size(); ++i) {
            if (isEmphasis(marks[i]->type) && !leading.isEmpty()) {
                writeText(leading);
                leading = {};
            }
            openMark(*marks[i]);
        }
        bool hasEmphasis = false;
        for (const Mark* mark : marks)
            hasEmphasis = hasEmphasis || isEmphasis(mark->type);
        QStringView trailing;
        if (hasEmphasis) {
            qsizetype n = text.size();
            while (n > 0 && isMarkdownSpace(text[n - 1]))
                --n;
            trailing = text.sliced(n);
            text.truncate(n);
        }
        if (source) {
            writeSource(run.attrs().value(QLatin1String("text")).toString());
        } else if (shortLink) {
            emitToken(u'<' + link->attrs.value(QLatin1String("href")).toString() + u'>');
        } else if (!text.isEmpty()) {
            writeText(text);
        }
        m_pendingSpace = trailing;
    }

    // The run's marks in the order they open, those already open first where they can be.
    MarkOrder marksInOrder(const Node& run, bool shortLink) const {
        MarkOrder marks;
        for (const Mark& mark : run.marks())
            if (!(shortLink && mark.type == MarkType::Link))
                marks.append(&mark);
        reorderLikeOpen(marks);
        return marks;
    }

    // How many of the open marks stay open for a run with these marks.
    qsizetype stillOpen(const MarkOrder& marks) const {
        qsizetype common = 0;
        while (common < qsizetype(m_open.size()) && common < marks.size() &&
               *m_open[size_t(common)].mark == *marks[common])
            ++common;
        return common;
    }

    bool writesShortLink(const Node& run, const Node* previous, const Node* next) const {
        const Mark* link = findMarkType(run.marks(), MarkType::Link);
        return link && isShortLink(run, *link, previous, next);
    }

    // The short form "<address>" for a link whose text is exactly its address.
    bool isShortLink(const Node& run, const Mark& link, const Node* previous,
                     const Node* next) const {
        // The address starts with a scheme, so text without a colon is never one.
        if (!run.textValue().contains(u':'))
            return false;
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z0-9_]+:"));
        static const QRegularExpression unsafe(QStringLiteral("[\\s<>]"));
        const QString href = link.attrs.value(QLatin1String("href")).toString();
        const bool continues = (previous && markInSet(previous->marks(), link)) ||
                               (next && markInSet(next->marks(), link));
        return !continues && link.attrs.value(QLatin1String("title")).isNull() &&
               href == run.textValue() && scheme.match(href).hasMatch() && !href.contains(unsafe) &&
               run.marks().back() == link && normalizeDestination(href) == href;
    }

    // How many of the items after the current one carry the mark without a gap, counted up
    // to a bound so that long paragraphs stay linear.
    qsizetype reach(const Mark& mark) const {
        constexpr qsizetype bound = 64;
        qsizetype count = 0;
        for (size_t i = m_index + 1; i < m_items->size() && count < bound; ++i, ++count) {
            // A hard break carries no marks and ends only those that close before it; kept
            // source carries its own.
            const Node& item = *(*m_items)[i];
            if (item.type() == NodeType::HardBreak &&
                !(i + 1 < m_items->size() && marksCrossBreakBefore(*(*m_items)[i + 1])))
                break;
            if ((item.isText() || item.type() == NodeType::InlineSource) &&
                (!markInSet(item.marks(), mark) || opensFixedMarkBefore(item, mark)))
                break;
        }
        return count;
    }

    // Whether the item opens a mark that does not nest freely (underline, text style) and
    // ranks before the mark: the mark closes to let it open.
    bool opensFixedMarkBefore(const Node& item, const Mark& mark) const {
        const MarkSet& current = (*m_items)[m_index]->marks();
        for (const Mark& other : item.marks()) {
            if (other == mark)
                return false;
            if (!isReorderable(other.type) && !markInSet(current, other))
                return true;
        }
        return false;
    }

    // How far the mark stays open when it opens now, at most `bound` items: white space
    // at the end of emphasis is written after its closing delimiter, so it does not count.
    qsizetype heldReach(const Mark& mark, qsizetype bound) const {
        qsizetype count = std::min(reach(mark), bound);
        if (!isEmphasis(mark.type))
            return count;
        while (count > 0) {
            const Node& item = *(*m_items)[m_index + size_t(count)];
            if (!item.isText() ||
                !std::all_of(item.textValue().begin(), item.textValue().end(), isMarkdownSpace))
                break;
            --count;
        }
        return count;
    }

    // Among marks that nest freely and are about to open, the one that stays open longest
    // opens first, so that it need not close and open again where the others end:
    // strike over «Done» and «today» is «~~**Done** *today*~~», not «**~~Done~~** ~~...».
    void openFurthestFirst(MarkOrder& marks, qsizetype from) const {
        for (qsizetype start = from; start < marks.size();) {
            qsizetype end = start;
            while (end < marks.size() && isReorderable(marks[end]->type))
                ++end;
            if (end - start > 1) {
                // What opens now closes where a mark around it closes, however far it
                // reaches beyond: one open already, or one that opens before it now (a text
                // style that ends with this run closes the strike inside it there too).
                qsizetype bound = std::numeric_limits<qsizetype>::max();
                for (const OpenMark& open : m_open)
                    bound = std::min(bound, reach(*open.mark));
                for (qsizetype i = from; i < start; ++i)
                    bound = std::min(bound, reach(*marks[i]));
                QVarLengthArray<std::pair<qsizetype, const Mark*>, 8> byReach;
                for (qsizetype i = start; i < end; ++i)
                    byReach.append({heldReach(*marks[i], bound), marks[i]});
                std::stable_sort(byReach.begin(), byReach.end(),
                                 [](const auto& a, const auto& b) { return a.first > b.first; });
                for (qsizetype i = start; i < end; ++i)
                    marks[i] = byReach[i - start].second;
            }
            start = std::max(end, start + 1);
        }
    }

    // Bold, italic, strike and link marks that are open keep their place in the open list, so
    // that they stay open across runs instead of closing and opening again.
    void reorderLikeOpen(MarkOrder& marks) const {
        for (size_t k = 0; k < m_open.size(); ++k) {
            const Mark& open = *m_open[k].mark;
            qsizetype at = 0;
            while (at < marks.size() && !(*marks[at] == open))
                ++at;
            if (at == qsizetype(k))
                continue; // in its place already, whatever its type
            if (!isReorderable(open.type) || at == marks.size() || at < qsizetype(k))
                return;
            for (qsizetype i = qsizetype(k); i < at; ++i)
                if (!isReorderable(marks[i]->type))
                    return;
            std::rotate(marks.begin() + k, marks.begin() + at, marks.begin() + at + 1);
        }
    }

    void writeHardBreak(const Node* next) {
        // Those the text after it keeps open, as writing it will: the others close before
        // the break, not at the start of the next line.
        qsizetype keep = 0;
        if (next && marksCrossBreakBefore(*next)) {
            const Node* afterNext =
                m_index + 2 < m_items->size() ? (*m_items)[m_index + 2] : nullptr;
            keep = stillOpen(
                marksInOrder(*next, writesShortLink(*next, (*m_items)[m_index], afterNext)));
        }
        closeTo(keep);
        writePendingSpace();
        // Kept source that would open an HTML block at the start of the next line (a closing
        // "</div>", a comment) stays on this one, after the break as HTML.
        if (next && next->type() == NodeType::InlineSource &&
            opensHtmlBlockInParagraph(next->attrs().value(QLatin1String("text")).toString())) {
            m_out += QLatin1String("<br>");
            return;
        }
        m_out += QLatin1String("\\\n");
        m_atLineStart = m_lineStarts == LineStarts::Escape;
        m_line = ParagraphLine::Continuation;
        m_lineStartAfterBreak = true;
    }

    // A mark stays open across a hard break only when real text after it carries it.
    // White space that the line's start drops is no text; any other is.
    static bool marksCrossBreakBefore(const Node& next) {
        return next.isText() && !withoutLeadingLineSpace(next.textValue()).isEmpty() &&
               !findMarkType(next.marks(), MarkType::Code) && !isWhiteSpaceInEmphasis(next);
    }

    // White space alone in emphasis is written outside it.
    static bool isWhiteSpaceInEmphasis(const Node& run) {
        const QString& text = run.textValue();
        return std::all_of(text.begin(), text.end(), isMarkdownSpace) &&
               std::any_of(run.marks().begin(), run.marks().end(),
                           [](const Mark& mark) { return isEmphasis(mark.type); });
    }

    static QStringView withoutLeadingLineSpace(QStringView text) {
        qsizetype n = 0;
        while (n < text.size() && (text[n] == u' ' || text[n] == u'\t'))
            ++n;
        return text.sliced(n);
    }

    void writeText(QStringView text) {
        // "[^label]:" at a line's start would define the footnote, "[^label](" or "[^label]["
        // would make it a link.
        if (m_out.size() == m_footnoteLabel.end &&
            ((m_footnoteLabel.opensLine && text.startsWith(u':')) || text.startsWith(u'(') ||
             text.startsWith(u'['))) {
            m_out += u'\\';
            m_out += text.front();
            text = text.sliced(1);
        }
        if (m_atLineStart) {
            QString escaped;
            appendEscapedMarkdownText(escaped, text);
            m_out += escapeLineStart(escaped, m_line);
        } else {
            appendEscapedMarkdownText(m_out, text);
        }
        m_atLineStart = false;
    }

    void writeSource(const QString& source) {
        // "![" would make a linked image an image.
        if (source.startsWith(u'[') && m_out.endsWith(u'!') &&
            !m_out.endsWith(QLatin1String("\\!")))
            m_out.insert(m_out.size() - 1, u'\\');
        const bool atLineStart = m_atLineStart;
        emitToken(asParagraphContinuation(source));
        countKeptTags(source);
        if (source.startsWith(QLatin1String("[^")))
            m_footnoteLabel = {m_out.size(), atLineStart};
    }

    // Follows the tags of the elements marks are written with ("<span>", "<s>", "<u>", ...)
    // that kept source opens and closes: source that is such a tag, not one that mentions
    // it (in a comment or another tag's attribute). None of those elements is void, so a
    // start tag that ends in "/>" opens one as well.
    void countKeptTags(const QString& source) {
        if (const std::optional<KeptTag> tag = keptTag(source)) {
            int& open = m_keptOpen[size_t(tag->type)];
            open = tag->closes ? std::max(0, open - 1) : open + 1;
        }
    }

    struct KeptTag {
        MarkType type; // the mark written with an element of the tag's name
        bool closes;   // an end tag
    };
    static std::optional<KeptTag> keptTag(const QString& source) {
        if (!source.startsWith(u'<'))
            return std::nullopt;
        static const QRegularExpression tagName(QStringLiteral("^<(/?)([A-Za-z]+)(?:[\\s/>]|$)"));
        const QRegularExpressionMatch tag = tagName.match(source);
        if (!tag.hasMatch())
            return std::nullopt;
        const std::optional<MarkType> type = markWrittenWith(tag.captured(2).toLower());
        if (!type)
            return std::nullopt;
        return KeptTag{*type, tag.capturedLength(1) > 0};
    }

    // A kept end tag closes the innermost open element of its name, and every element opened
    // inside it. Where that element is the one a mark of the run is written with (no kept
    // element of the name is open inside the mark), the mark would end at the tag: the tag
    // goes outside it, and outside the marks written as tags inside it, as it reads back.
    // Takes those marks out of the run's (in the order they open, the first `open` of them
    // open now) and returns how many of the open ones stay open.
    qsizetype withoutMarksItsEndTagCloses(const QString& source, MarkOrder& marks, qsizetype open) {
        const std::optional<KeptTag> tag = keptTag(source);
        if (!tag || !tag->closes)
            return open;
        QVarLengthArray<bool, 8> asTag;
        for (qsizetype i = 0, serial = m_emphasisOpened; i < marks.size(); ++i) {
            const Mark& mark = *marks[i];
            if (i < open)
                asTag.append(m_open[size_t(i)].html || writesAsTag(mark));
            else if (isEmphasis(mark.type))
                asTag.append(m_htmlEmphasis.count(int(serial++)) > 0);
            else
                asTag.append(writesAsTag(mark));
        }
        const int keptNow = m_keptOpen[size_t(tag->type)];
        for (qsizetype i = 0; i < marks.size(); ++i) {
            if (marks[i]->type != tag->type || !asTag[i])
                continue;
            const int keptBefore = i < open ? m_open[size_t(i)].keptBefore : keptNow;
            if (keptNow > keptBefore)
                return open; // it closes an element kept source opened inside the mark
            MarkOrder outside(marks.begin(), marks.begin() + i);
            for (qsizetype j = i + 1; j < marks.size(); ++j)
                if (!asTag[j])
                    outside.append(marks[j]);
            marks = outside;
            m_marksNarrowed = MarksNarrowed::Yes;
            return std::min(open, i);
        }
        return open;
    }

    // Marks written as HTML tags in any run. Emphasis is written as tags only where its
    // delimiters would not read back; a link never is.
    static bool writesAsTag(const Mark& mark) {
        return mark.type == MarkType::TextStyle || mark.type == MarkType::Underline;
    }

    // The mark whose end tag (as the HTML writer gives it) names the element.
    static std::optional<MarkType> markWrittenWith(const QString& name) {
        static const std::array<QString, markTypeCount> names = [] {
            std::array<QString, markTypeCount> byType;
            for (int type = 0; type < markTypeCount; ++type) {
                const QString end = closingTag(Mark::create(MarkType(type)));
                byType[size_t(type)] = end.sliced(2, end.size() - 3); // "</" name ">"
            }
            return byType;
        }();
        for (int type = 0; type < markTypeCount; ++type)
            if (names[size_t(type)] == name)
                return MarkType(type);
        return std::nullopt;
    }

    // An end tag closes the innermost element of its name: elements of the mark's tag that
    // kept source opened inside it close first, or the mark would reach to the end of the
    // block ("<s>" written around a kept "<s title=x>").
    void emitClosingTag(const OpenMark& open) {
        const QString tag = closingTag(*open.mark);
        for (int& kept = m_keptOpen[size_t(open.mark->type)]; kept > open.keptBefore; --kept)
            emitToken(tag);
        emitToken(tag);
    }

    void writePendingSpace() {
        if (m_pendingSpace.isEmpty())
            return;
        m_out += m_pendingSpace;
        m_pendingSpace = {};
    }

    void emitToken(QStringView text) {
        m_tokens.push_back({m_out.size(), text.size()});
        m_out += text;
        m_atLineStart = false;
    }

    void openMark(const Mark& mark) {
        int token = -1;
        int serial = -1;
        if (isEmphasis(mark.type)) {
            serial = m_emphasisOpened++;
            if (m_htmlEmphasis.count(serial)) {
                m_open.push_back({&mark, token, serial, true, int(m_tokens.size()),
                                  m_keptOpen[size_t(mark.type)]});
                emitToken(openingTag(mark));
                return;
            }
        }
        switch (mark.type) {
        case MarkType::Link:
            // "![" would make the link an image.
            if (m_out.endsWith(u'!') && !isEscaped(m_out.size() - 1))
                m_out.insert(m_out.size() - 1, u'\\');
            emitToken(u"[");
            break;
        case MarkType::Bold:
        case MarkType::Italic:
        case MarkType::Strike:
            token = int(m_tokens.size());
            emitToken(delimiterOf(mark.type));
            break;
        default:
            emitToken(openingTag(mark));
            break;
        }
        m_open.push_back(
            {&mark, token, serial, false, int(m_tokens.size()) - 1, m_keptOpen[size_t(mark.type)]});
    }

    // Closes open marks down to `keep`, innermost first. Trailing white space of the last
    // run goes after the outermost emphasis delimiter that closes.
    void closeTo(qsizetype keep) {
        qsizetype outermostEmphasis = -1;
        for (qsizetype i = qsizetype(m_open.size()) - 1; i >= keep; --i)
            if (isEmphasis(m_open[size_t(i)].mark->type))
                outermostEmphasis = i;
        if (outermostEmphasis < 0)
            writePendingSpace();
        while (qsizetype(m_open.size()) > keep) {
            const OpenMark open = m_open.back();
            m_open.pop_back();
            const Mark& mark = *open.mark;
            Token& opening = m_tokens[size_t(open.opening)];
            if ((open.html || !isEmphasis(mark.type)) &&
                opening.pos + opening.len == m_out.size()) {
                // Nothing written inside (its white space went outside emphasis): a link or
                // tag around nothing would read as nothing, so it goes.
                m_out.chop(opening.len);
                opening.len = 0;
            } else if (open.html) {
                emitClosingTag(open);
            }
            if (open.html || opening.len == 0) {
                if (qsizetype(m_open.size()) == outermostEmphasis)
                    writePendingSpace();
                continue;
            }
            switch (mark.type) {
            case MarkType::Link:
                emitToken(linkTail(mark));
                break;
            case MarkType::Bold:
            case MarkType::Italic:
            case MarkType::Strike:
                m_pairs.push_back({open.token, int(m_tokens.size()), open.serial, mark.type});
                emitToken(delimiterOf(mark.type));
                break;
            default:
                emitClosingTag(open);
                break;
            }
            if (qsizetype(m_open.size()) == outermostEmphasis)
                writePendingSpace();
        }
        writePendingSpace();
    }

    // Whether the opening delimiter `inner` would close the emphasis that `outer` opens
    // around it instead of opening its own.
    bool closesOpenRun(const Token& outer, const Token& inner) const {
        // Delimiters that open together are one run, which cannot close itself.
        if (std::all_of(m_out.begin() + outer.pos, m_out.begin() + inner.pos,
                        [&](QChar c) { return c == m_out[inner.pos]; }))
            return false;
        if (!canClose(inner))
            return false;
        // A run that can open and close does not close one whose length, added to its own,
        // makes a multiple of three, unless both lengths are.
        const qsizetype a = runLength(outer);
        const qsizetype b = runLength(inner);
        return (a + b) % 3 != 0 || (a % 3 == 0 && b % 3 == 0);
    }

    qsizetype runLength(const Token& t) const {
        const auto [start, end] = delimiterRun(t);
        return end - start;
    }

    // ---- delimiter adjustment ----

    QChar charAt(qsizetype pos) const {
        return pos >= 0 && pos < m_out.size() ? m_out[pos] : QChar(u' ');
    }

    bool isEscaped(qsizetype pos) const {
        qsizetype backslashes = 0;
        while (pos - backslashes - 1 >= 0 && m_out[pos - backslashes - 1] == u'\\')
            ++backslashes;
        return backslashes % 2 == 1;
    }

    // The characters around the delimiter run a token belongs to: a closing "**" directly
    // followed by an opening "*" is one run of three to a markdown reader. The reader passes over
    // tildes there, as the strikethrough syntax asks it to.
    std::pair<QChar, QChar> around(const Token& t) const {
        auto [before, after] = delimiterRun(t);
        --before;
        while (before >= 0 && m_out[before] == u'~')
            --before;
        while (after < m_out.size() && m_out[after] == u'~')
            ++after;
        return {charAt(before), charAt(after)};
    }

    // Where the run of unescaped delimiter characters holding a token starts and ends.
    std::pair<qsizetype, qsizetype> delimiterRun(const Token& t) const {
        const QChar c = m_out[t.pos];
        qsizetype start = t.pos;
        while (start > 0 && m_out[start - 1] == c && !isEscaped(start - 1))
            --start;
        qsizetype end = t.pos + t.len;
        while (end < m_out.size() && m_out[end] == c)
            ++end;
        return {start, end};
    }

    bool canOpen(const Token& t) const {
        const auto [before, after] = around(t);
        return !isMarkdownSpace(after) &&
               (!isMarkdownPunctuation(after) || isMarkdownSpace(before) ||
                isMarkdownPunctuation(before));
    }

    bool canClose(const Token& t) const {
        const auto [before, after] = around(t);
        return !isMarkdownSpace(before) && (!isMarkdownPunctuation(before) ||
                                            isMarkdownSpace(after) || isMarkdownPunctuation(after));
    }

    int tokenStartingAt(qsizetype pos) const {
        for (size_t i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].len > 0 && m_tokens[i].pos == pos)
                return int(i);
        return -1;
    }
    int tokenEndingAt(qsizetype pos) const {
        for (size_t i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].len > 0 && m_tokens[i].pos + m_tokens[i].len == pos)
                return int(i);
        return -1;
    }

    // The length of the piece of text that starts at `pos`: a whole token, an escape, an
    // entity or a surrogate pair move as one.
    qsizetype unitAfter(qsizetype pos) const {
        if (const int token = tokenStartingAt(pos); token >= 0)
            return m_tokens[size_t(token)].len;
        if (m_out[pos] == u'\\' && pos + 1 < m_out.size())
            return m_out[pos + 1].isHighSurrogate() ? 3 : 2;
        if (m_out.mid(pos, 4) == u"&lt;" || m_out.mid(pos, 4) == u"&gt;")
            return 4;
        return m_out[pos].isHighSurrogate() && pos + 1 < m_out.size() ? 2 : 1;
    }
    qsizetype unitBefore(qsizetype end) const {
        if (const int token = tokenEndingAt(end); token >= 0)
            return m_tokens[size_t(token)].len;
        if (end >= 4 && (m_out.mid(end - 4, 4) == u"&lt;" || m_out.mid(end - 4, 4) == u"&gt;"))
            return 4;
        qsizetype len = m_out[end - 1].isLowSurrogate() && end >= 2 ? 2 : 1;
        // The backslash before it escapes it unless it is the escaped half of "\\".
        if (isEscaped(end - len))
            ++len;
        return len;
    }

    // Swaps the adjacent ranges [a, a + lenA) and [a + lenA, a + lenA + lenB), moving the
    // tokens inside them along.
    void swapRanges(qsizetype a, qsizetype lenA, qsizetype lenB) {
        const QString first = m_out.mid(a, lenA);
        const QString second = m_out.mid(a + lenA, lenB);
        m_out.replace(a, lenA + lenB, second + first);
        for (Token& t : m_tokens) {
            if (t.len == 0)
                continue;
            if (t.pos >= a && t.pos < a + lenA)
                t.pos += lenB;
            else if (t.pos >= a + lenA && t.pos < a + lenA + lenB)
                t.pos -= lenA;
        }
    }

    // Text written at a line's start escapes what would start a block there ("\\+",
    // "1\\."); with a delimiter moved in front of it, the line starts with the delimiter and
    // the escape would go on the next save. Every other escape is needed anywhere.
    void dropLineStartEscape(qsizetype pos) {
        const qsizetype escape = lineStartEscapeAt(QStringView(m_out).sliced(pos));
        if (escape < 0 || tokenStartingAt(pos + escape) >= 0)
            return;
        const qsizetype backslash = pos + escape;
        m_out.remove(backslash, 1);
        for (Token& t : m_tokens)
            if (t.len > 0 && t.pos > backslash)
                --t.pos;
    }

    void removeToken(Token& token) {
        m_out.remove(token.pos, token.len);
        const Token removed = token;
        token.len = 0;
        for (Token& t : m_tokens)
            if (t.len > 0 && t.pos > removed.pos)
                t.pos -= removed.len;
    }

    void adjustDelimiters() {
        for (const Pair& pair : m_pairs) {
            Token& open = m_tokens[size_t(pair.open)];
            Token& close = m_tokens[size_t(pair.close)];
            // Delimiters with nothing between them are no emphasis, whatever stands around.
            auto empty = [&] { return open.pos + open.len >= close.pos; };
            // Moving past a link's bracket, an HTML tag or another mark's delimiter would
            // break the nesting.
            auto stuck = [&](int token) {
                if (token < 0)
                    return false;
                m_stuckEmphasis = pair.serial;
                return true;
            };
            while (!empty() && !canOpen(open)) {
                if (stuck(tokenStartingAt(open.pos + open.len)))
                    return;
                swapRanges(open.pos, open.len, unitAfter(open.pos + open.len));
                m_marksNarrowed = MarksNarrowed::Yes;
            }
            while (!empty() && !canClose(close)) {
                if (stuck(tokenEndingAt(close.pos)))
                    return;
                const qsizetype unit = unitBefore(close.pos);
                swapRanges(close.pos - unit, unit, close.len);
                m_marksNarrowed = MarksNarrowed::Yes;
            }
            // A hard break holds no marks: a delimiter moved next to one goes to its other
            // side, where the text it marks is.
            static constexpr QStringView hardBreak = u"\\\n";
            bool openMovedToLineStart = false;
            while (!empty() &&
                   QStringView(m_out).sliced(open.pos + open.len).startsWith(hardBreak)) {
                swapRanges(open.pos, open.len, hardBreak.size());
                openMovedToLineStart = true;
            }
            if (openMovedToLineStart)
                dropLineStartEscape(open.pos + open.len);
            while (!empty() && QStringView(m_out).first(close.pos).endsWith(hardBreak))
                swapRanges(close.pos - hardBreak.size(), hardBreak.size(), close.len);
            const bool removed = empty();
            if (removed) {
                removeToken(close);
                removeToken(open);
            }
        }
    }

    // Emphasis that moved to where other emphasis opens and closes marks the same text: the
    // reader gives the two marks in their set's order, and writing them again puts the
    // first outside. Written that way at once, the next save keeps it.
    void orderSameExtentEmphasis() {
        for (const Pair& outer : m_pairs) {
            for (const Pair& inner : m_pairs) {
                Token& outerOpen = m_tokens[size_t(outer.open)];
                Token& innerOpen = m_tokens[size_t(inner.open)];
                Token& outerClose = m_tokens[size_t(outer.close)];
                Token& innerClose = m_tokens[size_t(inner.close)];
                if (outerOpen.len == 0 || innerOpen.len == 0 || inner.type >= outer.type ||
                    outerOpen.pos + outerOpen.len != innerOpen.pos ||
                    innerClose.pos + innerClose.len != outerClose.pos)
                    continue;
                swapRanges(outerOpen.pos, outerOpen.len, innerOpen.len);
                swapRanges(innerClose.pos, innerClose.len, outerClose.len);
                if (!canOpen(innerOpen) || !canOpen(outerOpen) || !canClose(innerClose) ||
                    !canClose(outerClose)) {
                    // Swapped, they would not read as emphasis: back as they were.
                    swapRanges(innerOpen.pos, innerOpen.len, outerOpen.len);
                    swapRanges(outerClose.pos, outerClose.len, innerClose.len);
                }
            }
        }
    }

    const std::vector<const Node*>* m_items = nullptr;
    size_t m_index = 0; // of the item being written
    LineStarts m_lineStarts;
    const HtmlEmphasis& m_htmlEmphasis;
    int m_emphasisOpened = 0;
    int m_stuckEmphasis = -1; // emphasis whose delimiters cannot move where they would read
    MarksNarrowed m_marksNarrowed = MarksNarrowed::No;
    // Runs written without the emphasis at their edge. A list, as a deque allocates even
    // while empty, and most paragraphs have none.
    std::list<Node> m_edgeWhiteSpace;
    // By the mark written with the element: how many of those elements kept source opened
    // and has not closed.
    std::array<int, markTypeCount> m_keptOpen{};
    bool m_atLineStart = false;
    // Where the last kept "[^label]" ends in the output, and whether it opens its line.
    struct {
        qsizetype end = -1;
        bool opensLine = false;
    } m_footnoteLabel;
    ParagraphLine m_line = ParagraphLine::First;
    bool m_lineStartAfterBreak = false; // nothing but white space written since a hard break
    QString m_out;
    QStringView m_pendingSpace; // into the last run's text
    std::vector<OpenMark> m_open;
    std::vector<Token> m_tokens;
    std::vector<Pair> m_pairs;
};

} // namespace

WrittenMarkdown writeInlineContent(const Fragment& content, LineStarts lineStarts) {
    // Markdown has no delimiters for emphasis that must open right where other emphasis
    // closes with the same character: such emphasis is written as HTML tags, one at a time
    // until none is left.
    InlineWriter::HtmlEmphasis html;
    for (;;) {
        InlineWriter writer(lineStarts, html);
        QString written = writer.write(content);
        const int serial = writer.emphasisToWriteAsHtml();
        if (serial < 0 || !html.insert(serial).second)
            return {std::move(written), writer.marksNarrowed()};
    }
}

} // namespace zorel::editor::format
