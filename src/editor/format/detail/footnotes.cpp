#include "editor/format/detail/footnotes.h"

#include "editor/format/detail/link_definitions.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace zorel::editor::format {

namespace {

// Where a line's text starts past the markers of the quotes and list items it is in.
qsizetype afterContainerMarkers(QByteArrayView utf8, qsizetype at) {
    const auto spaceAt = [&](qsizetype i) {
        return i < utf8.size() && (utf8[i] == ' ' || utf8[i] == '\t');
    };
    while (at < utf8.size()) {
        if (spaceAt(at) || utf8[at] == '>') {
            ++at;
        } else if ((utf8[at] == '-' || utf8[at] == '*' || utf8[at] == '+') && spaceAt(at + 1)) {
            at += 2;
        } else {
            qsizetype digits = at;
            while (digits < utf8.size() && digits - at < 9 && std::isdigit(uchar(utf8[digits])))
                ++digits;
            if (digits == at || digits >= utf8.size() ||
                (utf8[digits] != '.' && utf8[digits] != ')') || !spaceAt(digits + 1))
                break;
            at = digits + 2;
        }
    }
    return at;
}

// The labels a line's "[^label]:" defines, at their places in the text: a definition may
// open another at the start of its text ("[^a]: [^b]: x" defines b inside a), in a list
// item or quote of its own too.
struct DefinedLabel {
    qsizetype from;
    qsizetype size;
};

// A label ends where cmark's ends: a form feed or vertical tab is one of its characters.
bool endsFootnoteLabel(char c) {
    return c == ']' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

QVarLengthArray<DefinedLabel, 1> labelsDefinedOnLine(QByteArrayView utf8, qsizetype line) {
    QVarLengthArray<DefinedLabel, 1> labels;
    for (qsizetype at = afterContainerMarkers(utf8, line); utf8.sliced(at).startsWith("[^");) {
        const qsizetype from = at + 2;
        qsizetype end = from;
        while (end < utf8.size() && !endsFootnoteLabel(utf8[end]))
            ++end;
        if (end == from || !utf8.sliced(end).startsWith("]:"))
            break;
        labels.append({from, end - from});
        at = afterContainerMarkers(utf8, end + 2);
    }
    return labels;
}

qsizetype nextLine(QByteArrayView utf8, qsizetype line) {
    const qsizetype next = utf8.indexOf('\n', line);
    return next < 0 ? utf8.size() : next + 1;
}

// A line that defines a footnote cmark would drop: one whose label a line before it defines
// too, or one that no reference can name (a "[" in the label opens a bracket of its own,
// a backslash escapes the closing one, a backtick or "<" may take it into code or HTML).
struct DroppedLabel {
    int line; // from 1, as cmark counts
    qsizetype from;
    qsizetype size;
};

// A place where a line opens "[^" after the footnote labels it defines, if any: a link
// definition may start there (see footnoteTakers).
struct LabelStart {
    int line;
    qsizetype at;
};

std::vector<DroppedLabel> droppedLabels(const QByteArray& utf8, QSet<QString>& labels,
                                        std::vector<LabelStart>& otherLabelStarts) {
    std::vector<DroppedLabel> dropped;
    int number = 1;
    for (qsizetype line = 0; line < utf8.size(); line = nextLine(utf8, line), ++number) {
        const QVarLengthArray<DefinedLabel, 1> definedLabels = labelsDefinedOnLine(utf8, line);
        const qsizetype after =
            definedLabels.isEmpty()
                ? afterContainerMarkers(utf8, line)
                : afterContainerMarkers(utf8, definedLabels.back().from +
                                                  definedLabels.back().size + 2);
        if (utf8.sliced(after).startsWith("[^"))
            otherLabelStarts.push_back({number, after});
        for (const DefinedLabel& defined : definedLabels) {
            // Labels match without regard to case.
            const QString label =
                QString::fromUtf8(utf8.sliced(defined.from, defined.size)).toCaseFolded();
            const bool unnamable =
                std::any_of(utf8.begin() + defined.from, utf8.begin() + defined.from + defined.size,
                            [](char c) { return c == '[' || c == '\\' || c == '`' || c == '<'; });
            if (labels.contains(label) || unnamable)
                dropped.push_back({number, defined.from, defined.size});
            labels.insert(label);
        }
    }
    return dropped;
}

// The lines that hold the text of some block: a definition cmark dropped holds none.
QSet<int> linesWithBlocks(const QByteArray& utf8) {
    CmarkParser parser(CmarkParser::Memory::Heap, Footnotes::Read);
    const CmarkTree root = parser.parse(utf8 + referencesToEveryFootnote(utf8));
    QSet<int> lines;
    cmark_iter* iter = cmark_iter_new(root.get());
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        const int type = cmark_node_get_type(node);
        const bool container = type == CMARK_NODE_DOCUMENT || type == CMARK_NODE_BLOCK_QUOTE ||
                               type == CMARK_NODE_LIST || type == CMARK_NODE_ITEM ||
                               type == CMARK_NODE_FOOTNOTE_DEFINITION;
        if (event != CMARK_EVENT_ENTER || container ||
            (type & CMARK_NODE_TYPE_MASK) != CMARK_NODE_TYPE_BLOCK)
            continue;
        for (int line = cmark_node_get_start_line(node); line <= cmark_node_get_end_line(node);
             ++line)
            lines.insert(line);
        cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
    }
    cmark_iter_free(iter);
    return lines;
}

// A label of `size` letters and digits that no definition uses and the text never names.
std::optional<QByteArray> freshLabel(qsizetype size, const QSet<QString>& used,
                                     const QByteArray& lowerText) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int n = 0; n < 1296; ++n) {
        QByteArray label(size, '0');
        for (qsizetype i = size - 1, rest = n; i >= 0 && rest > 0; --i, rest /= 36)
            label[i] = digits[rest % 36];
        if (!used.contains(QString::fromLatin1(label)) && !lowerText.contains("[^" + label + ']'))
            return label;
    }
    return std::nullopt;
}

// A link definition that takes the references of a footnote: its label is "^" and the
// footnote's ("[^1 ]: x" beside "[^1]: note"; a footnote's label holds no white space, a
// link's may). cmark looks links up before footnotes, so every "[^1]" reads as a link, and
// the footnote, named by none, is dropped with its text. Where the line opens one at `at`
// (after the footnote labels it opens), the place of its "^".
struct FootnoteTaker {
    int line;
    qsizetype caret;
};

std::optional<qsizetype> footnoteTakerAt(QByteArrayView utf8, qsizetype at,
                                         const QSet<QString>& footnoteLabels) {
    if (!utf8.sliced(at).startsWith("[^"))
        return std::nullopt;
    // A label holds no bracket that no backslash escapes, and no blank line.
    constexpr qsizetype longestLabel = 999;
    qsizetype end = at + 2;
    for (; end < utf8.size() && end - at <= longestLabel && utf8[end] != ']'; ++end) {
        if (utf8[end] == '[')
            return std::nullopt;
        if (utf8[end] == '\\') {
            ++end;
        } else if (utf8[end] == '\n') {
            qsizetype next = end + 1;
            while (next < utf8.size() && (utf8[next] == ' ' || utf8[next] == '\t'))
                ++next;
            if (next == utf8.size() || utf8[next] == '\n' || utf8[next] == '\r')
                return std::nullopt;
        }
    }
    if (end + 1 >= utf8.size() || utf8[end] != ']' || utf8[end + 1] != ':')
        return std::nullopt;
    if (!footnoteLabels.contains(
            matchedLabel(QString::fromUtf8(utf8.sliced(at + 2, end - at - 2)))))
        return std::nullopt;
    return at + 1;
}

std::vector<FootnoteTaker> footnoteTakers(const QByteArray& utf8,
                                          const std::vector<LabelStart>& labelStarts,
                                          const QSet<QString>& footnoteLabels) {
    std::vector<FootnoteTaker> takers;
    for (const LabelStart& start : labelStarts)
        if (const std::optional<qsizetype> caret = footnoteTakerAt(utf8, start.at, footnoteLabels))
            takers.push_back({start.line, *caret});
    return takers;
}

} // namespace

QByteArray withRepeatedFootnoteLabelsMadeUnique(const QByteArray& utf8) {
    QSet<QString> labels;
    std::vector<LabelStart> otherLabelStarts;
    const std::vector<DroppedLabel> dropped = droppedLabels(utf8, labels, otherLabelStarts);
    const std::vector<FootnoteTaker> takers = footnoteTakers(utf8, otherLabelStarts, labels);
    if (dropped.empty() && takers.empty())
        return utf8;
    const QSet<int> withBlocks = linesWithBlocks(utf8);
    const QByteArray lowerText = utf8.toLower();
    QByteArray unique = utf8;
    for (const DroppedLabel& label : dropped) {
        if (withBlocks.contains(label.line))
            continue; // text of a block (code, a paragraph), not a dropped definition
        if (const std::optional<QByteArray> fresh = freshLabel(label.size, labels, lowerText)) {
            unique.replace(label.from, label.size, *fresh);
            labels.insert(QString::fromLatin1(*fresh));
        }
    }
    // A link definition holds no block: where its line holds one, it is not one (a
    // paragraph's text, code) and its text stays as it is.
    for (const FootnoteTaker& taker : takers)
        if (!withBlocks.contains(taker.line))
            unique[taker.caret] = '\x01';
    return unique;
}

QByteArray referencesToEveryFootnote(const QByteArray& utf8) {
    QSet<QByteArray> seen;
    QByteArray references;
    for (qsizetype line = 0; line < utf8.size(); line = nextLine(utf8, line)) {
        for (const DefinedLabel& defined : labelsDefinedOnLine(utf8, line)) {
            const QByteArray label = utf8.sliced(defined.from, defined.size);
            if (seen.contains(label))
                continue;
            seen.insert(label);
            references += "[^" + label + ']';
        }
    }
    return references.isEmpty() ? QByteArray() : "\n\n" + references;
}

QByteArray footnoteLabelOpenedBefore(QByteArrayView line, int column) {
    QByteArray label;
    for (const DefinedLabel& defined : labelsDefinedOnLine(line, 0))
        if (defined.from < column - 1)
            label = line.sliced(defined.from, defined.size).toByteArray();
    return label;
}

namespace {

bool holdsBlocks(cmark_node* node) {
    const int type = cmark_node_get_type(node);
    return type == CMARK_NODE_BLOCK_QUOTE || type == CMARK_NODE_LIST || type == CMARK_NODE_ITEM ||
           type == CMARK_NODE_FOOTNOTE_DEFINITION;
}

// The quote, list item or definition, or the document, whose lines hold the line.
cmark_node* innermostContainerAt(cmark_node* root, int line) {
    cmark_node* container = root;
    for (cmark_node* child = cmark_node_first_child(container); child;) {
        if (holdsBlocks(child) && cmark_node_get_start_line(child) <= line &&
            line <= cmark_node_get_end_line(child)) {
            container = child;
            child = cmark_node_first_child(child);
        } else {
            child = cmark_node_next(child);
        }
    }
    // A list holds only items.
    return cmark_node_get_type(container) == CMARK_NODE_LIST ? cmark_node_parent(container)
                                                             : container;
}

} // namespace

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
    // In the order of the text, each back in the quote, list item or definition it was
    // written in ("[^a]:[^b]: x" defines b inside a), before the first block there that
    // starts after it.
    std::vector<cmark_node*> byLine = definitions;
    std::stable_sort(byLine.begin(), byLine.end(), [](cmark_node* a, cmark_node* b) {
        return std::pair(cmark_node_get_start_line(a), cmark_node_get_start_column(a)) <
               std::pair(cmark_node_get_start_line(b), cmark_node_get_start_column(b));
    });
    for (cmark_node* definition : byLine) {
        const int line = cmark_node_get_start_line(definition);
        cmark_node* parent = innermostContainerAt(root, line);
        cmark_node* before = cmark_node_first_child(parent);
        while (before && cmark_node_get_start_line(before) <= line)
            before = cmark_node_next(before);
        if (before)
            cmark_node_insert_before(before, definition);
        else
            cmark_node_append_child(parent, definition);
    }
    return definitions;
}

std::optional<int> lineOfBlockOpenAtEnd(cmark_node* root, int addedLine) {
    // cmark moved the definitions after the note's last block.
    cmark_node* last = cmark_node_last_child(root);
    while (last && cmark_node_get_type(last) == CMARK_NODE_FOOTNOTE_DEFINITION)
        last = cmark_node_previous(last);
    if (!last || cmark_node_get_end_line(last) < addedLine)
        return std::nullopt;
    const int type = cmark_node_get_type(last);
    if (type != CMARK_NODE_CODE_BLOCK && type != CMARK_NODE_HTML_BLOCK)
        return std::nullopt;
    return cmark_node_get_start_line(last);
}

} // namespace zorel::editor::format
