/*
 * Builds a QTextLayout for one text block from its inline nodes and answers geometry questions in
 * content offsets. The constructor flattens the children into one string: text as it is, a hard
 * break or other leaf as one character, and inline source as its whole text. On the way it records
 * formats from marks, inline-code runs and expansions, and then layOut stacks lines in boxes
 * scaled from the block's line height. Content and layout offsets differ by every expansion and by
 * any preedit text. toLayoutOffset and fromLayoutOffset convert between them, and every query goes
 * through them.
 */
#include "editor/view/text_block_layout.h"

#include "editor/view/css_values.h"
#include "editor/view/editor_view_style.h"

#include <QFontMetricsF>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace zorel::editor::view {

namespace {

// U+2028, which Qt's layout treats as a forced line break inside one paragraph.
constexpr QChar lineSeparator(0x2028);

// The look of a text run: the block's font and colour changed by each of its marks.
QTextCharFormat runFormat(const MarkSet& marks, const BlockLook& look, const EditorViewStyle& style,
                          bool* isCode) {
    QFont font = look.font;
    QTextCharFormat format;
    bool changed = false;
    *isCode = false;
    for (const Mark& mark : marks) {
        switch (mark.type) {
        case MarkType::Link:
            format.setForeground(style.accent);
            changed = true;
            break;
        case MarkType::TextStyle:
            // Colour and size come from CSS strings in the mark's attributes; a value that does
            // not parse leaves that property unchanged. The current pixel size is passed as the
            // base for the size.
            if (auto color = cssColor(mark.attrs.value(QLatin1String("color")).toString())) {
                format.setForeground(*color);
                changed = true;
            }
            if (auto px = cssFontSize(mark.attrs.value(QLatin1String("fontSize")).toString(),
                                      font.pixelSize())) {
                font.setPixelSize(qRound(*px));
                changed = true;
            }
            break;
        case MarkType::Bold:
            font.setWeight(QFont::Bold);
            changed = true;
            break;
        case MarkType::Code: {
            // Inline code is 0.9 of the size it would otherwise have: 14 px text gives
            // qRound(12.6) = 13 px. It keeps the weight of an earlier Bold mark, and marks later
            // in the set still change the code font.
            const int size = qRound(font.pixelSize() * style.inlineCodeScale);
            const QFont::Weight weight = font.weight();
            font = style.codeFont(size);
            font.setWeight(weight);
            format.setForeground(style.inlineCodeText);
            *isCode = true;
            changed = true;
            break;
        }
        case MarkType::Italic:
            font.setItalic(true);
            changed = true;
            break;
        case MarkType::Strike:
            font.setStrikeOut(true);
            changed = true;
            break;
        case MarkType::Underline:
            font.setUnderline(true);
            changed = true;
            break;
        }
    }
    // A run whose marks changed nothing gets an empty format, which the constructor then skips.
    if (changed)
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
    else
        format = QTextCharFormat();
    return format;
}

} // namespace

TextBlockLayout::TextBlockLayout(const Node& block, const BlockLook& look,
                                 const EditorViewStyle& style, double width)
    : m_look(look), m_width(width) {
    QString text;
    text.reserve(block.content().size());
    QList<QTextLayout::FormatRange> formats;
    for (const Node& child : block.content()) {
        const int offset = int(text.size());
        const int contentOffset = m_length;
        m_length += child.nodeSize();
        if (child.type() == NodeType::InlineSource) {
            // Source shows as its text, dimmed, and is passed over as one piece.
            const QString source = child.attrs().value(QLatin1String("text")).toString();
            // Empty source still shows one space, so it has a width and a place to click. Line
            // feeds become spaces, so source never breaks a line.
            QString shown = source.isEmpty() ? QStringLiteral(" ") : source;
            shown.replace(u'\n', u' ');
            text += shown;
            bool isCode = false;
            QTextCharFormat format = runFormat(child.marks(), look, style, &isCode);
            // Source is always muted, over any colour its marks gave.
            format.setForeground(style.mutedText);
            formats.append({offset, int(shown.size()), format});
            // Records that this one content position shows shown.size() layout characters. The
            // pushes happen in content order, so m_expansions stays sorted.
            m_expansions.push_back({contentOffset, int(shown.size())});
            continue;
        }
        if (child.isText()) {
            // Qt breaks lines only at line separators; a code block's line feeds become
            // those, one character for one.
            if (look.code)
                text += QString(child.textValue()).replace(u'\n', lineSeparator);
            else
                text += child.textValue();
            // Code blocks ignore marks, and a text run without marks adds no format range.
            if (!look.code && !child.marks().isEmpty()) {
                bool isCode = false;
                QTextCharFormat format = runFormat(child.marks(), look, style, &isCode);
                if (format.isValid() && !format.properties().isEmpty())
                    formats.append({offset, int(child.textValue().size()), format});
                if (isCode)
                    m_codeRuns.push_back(
                        {contentOffset, contentOffset + int(child.textValue().size())});
            }
        } else {
            // A hard break, or any other inline leaf: one character, so that offsets stay
            // the document's positions.
            text += child.type() == NodeType::HardBreak ? lineSeparator : QChar(0xfffc);
        }
    }
    m_layout.setText(text);
    m_layout.setFont(look.font);
    m_layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(look.wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                  : QTextOption::NoWrap);
    // Trailing spaces count toward line width, so a caret after spaces at the end of a line sits
    // after them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    if (look.code)
        option.setTabStopDistance(QFontMetricsF(look.font).horizontalAdvance(u' ') * 4);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    layOut();
}

void TextBlockLayout::layOut() {
    const QFontMetricsF metrics(m_look.font);
    // The block font's own text height, the base that lineHeight refers to.
    const double natural = metrics.ascent() + metrics.descent();
    m_lineTops.clear();
    m_lineBoxHeights.clear();
    m_naturalWidth = 0;
    double y = 0;
    m_layout.beginLayout();
    while (true) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        // A block that does not wrap gets a width so large that no line ever breaks.
        line.setLineWidth(m_look.wraps ? std::max(1.0, m_width) : 1e7);
        // A line takes the block's line height, or more when larger text sits on it; its
        // text is centred in that box.
        const double lineNatural = line.ascent() + line.descent();
        // For example, with a block font 17 px tall and a lineHeight of 24.5, a line holding 22 px
        // tall text gets 22 × 24.5 / 17 ≈ 31.7 px. A plain line gets 24.5 px, and its text sits
        // (24.5 − 17) / 2 = 3.75 px down.
        const double box = std::max(m_look.lineHeight, lineNatural * m_look.lineHeight / natural);
        line.setPosition(QPointF(0, y + (box - lineNatural) / 2));
        m_lineTops.push_back(y);
        m_lineBoxHeights.push_back(box);
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
        // Boxes are stacked with no gaps, so m_height is the sum of all line boxes.
        y += box;
    }
    m_layout.endLayout();
    m_height = y;
}

void TextBlockLayout::setPreedit(int offset, const QString& text) {
    // Skips the full re-layout when nothing changed.
    if (offset == m_preeditOffset && text == m_preedit)
        return;
    // Empty text clears the preedit; an offset of −1 marks "none".
    m_preeditOffset = text.isEmpty() ? -1 : offset;
    m_preedit = text;
    // Qt places the preedit by layout offset, so kept source before it must be counted.
    m_layout.setPreeditArea(m_preeditOffset < 0 ? -1 : expanded(m_preeditOffset), text);
    layOut();
}

int TextBlockLayout::expanded(int offset) const {
    int layoutOffset = offset;
    // Adds length − 1 for each expansion strictly before the offset. The loop stops early because
    // the list is sorted. For example, 5-character source at content 2 maps content 3 to layout 7,
    // while content 2 stays 2.
    for (const Expansion& e : m_expansions) {
        if (e.offset >= offset)
            break;
        layoutOffset += e.length - 1;
    }
    return layoutOffset;
}

int TextBlockLayout::collapsed(int layoutOffset) const {
    int shift = 0;
    for (const Expansion& e : m_expansions) {
        const int start = e.offset + shift;
        if (layoutOffset <= start)
            break;
        if (layoutOffset < start + e.length)
            return e.offset + (layoutOffset - start > e.length / 2 ? 1 : 0);
        shift += e.length - 1;
    }
    return layoutOffset - shift;
}

int TextBlockLayout::toLayoutOffset(int offset) const {
    const int layoutOffset = expanded(offset);
    // Offsets after the preedit point move right by the composed text's length; the point itself
    // stays before that text.
    if (m_preeditOffset >= 0 && offset > m_preeditOffset)
        return layoutOffset + int(m_preedit.size());
    return layoutOffset;
}

int TextBlockLayout::fromLayoutOffset(int layoutOffset) const {
    if (m_preeditOffset >= 0) {
        const int preeditAt = expanded(m_preeditOffset);
        if (layoutOffset > preeditAt)
            layoutOffset = std::max(preeditAt, layoutOffset - int(m_preedit.size()));
    }
    return collapsed(layoutOffset);
}

int TextBlockLayout::lineIndexAt(int offset) const {
    const int count = m_layout.lineCount();
    const int layoutOffset = toLayoutOffset(offset);
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The last line takes any offset that no earlier line holds, including offsets past the
        // end.
        if (layoutOffset < line.textStart() + line.textLength() || i == count - 1)
            return i;
        // A line that ends in a forced break keeps the offset before the break; the offset
        // after a wrap belongs to the next line.
        if (layoutOffset == line.textStart() + line.textLength())
            return i + 1 < count ? i + 1 : i;
    }
    // Reached only when the layout has no lines.
    return 0;
}

double TextBlockLayout::lineTop(int line) const {
    // Out-of-range line numbers clamp to the first or last line.
    return m_lineTops.empty() ? 0 : m_lineTops[size_t(std::clamp(line, 0, lineCount() - 1))];
}

double TextBlockLayout::lineBottom(int line) const {
    if (m_lineTops.empty())
        return m_height;
    const size_t index = size_t(std::clamp(line, 0, lineCount() - 1));
    return m_lineTops[index] + m_lineBoxHeights[index];
}

int TextBlockLayout::lineStart(int line) const {
    return fromLayoutOffset(m_layout.lineAt(line).textStart());
}

int TextBlockLayout::lineEnd(int line) const {
    const QTextLine textLine = m_layout.lineAt(line);
    int end = textLine.textStart() + textLine.textLength();
    // The break or wrapping space that ends a line is not part of what the line shows.
    const QString& text = m_layout.text();
    // Only a line separator is trimmed, and the last line's end is left as it is. The end <=
    // text.size() check guards the at() call.
    if (end > textLine.textStart() && line + 1 < lineCount() && end <= text.size() &&
        (text.at(end - 1) == lineSeparator))
        --end;
    return fromLayoutOffset(end);
}

int TextBlockLayout::offsetAt(QPointF point) const {
    const int count = m_layout.lineCount();
    if (count == 0)
        return 0;
    // A point below every line falls to the last line, and a point above the first line lands on
    // the first.
    int index = count - 1;
    for (int i = 0; i < count; ++i) {
        if (point.y() < lineBottom(i)) {
            index = i;
            break;
        }
    }
    const QTextLine line = m_layout.lineAt(index);
    int offset = line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    // A point past the end of a line that ends in a forced break lands before the break.
    const QString& text = m_layout.text();
    if (offset > line.textStart() && offset == line.textStart() + line.textLength() &&
        text.at(offset - 1) == lineSeparator)
        --offset;
    // The result is clamped to the block's content length.
    return std::clamp(fromLayoutOffset(offset), 0, length());
}

QRectF TextBlockLayout::caretRect(int offset) const {
    if (m_layout.lineCount() == 0)
        return QRectF(0, 0, 0, m_look.lineHeight);
    const int index = lineIndexAt(offset);
    const QTextLine line = m_layout.lineAt(index);
    const double x = line.cursorToX(toLayoutOffset(offset));
    // The caret spans the line's text, from the line's position inside its box, not the whole box.
    return QRectF(x, line.y(), 0, line.ascent() + line.descent());
}

std::vector<QRectF> TextBlockLayout::rangeRects(int from, int to) const {
    std::vector<QRectF> rects;
    const int layoutFrom = toLayoutOffset(from);
    const int layoutTo = toLayoutOffset(to);
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int start = line.textStart();
        const int end = start + line.textLength();
        // A line that ends exactly where the range starts is skipped unless it is the last, so a
        // selection starting at a wrap point draws nothing on the line above.
        if (layoutTo < start || layoutFrom > end || (layoutFrom == end && i + 1 < lineCount()))
            continue;
        const double x1 = line.cursorToX(std::max(layoutFrom, start));
        double x2 = line.cursorToX(std::min(layoutTo, end));
        // A selection that runs on past the line's end shows a little of that, as editors
        // do for the line break it takes in.
        if (layoutTo > end)
            x2 = std::max(x2, line.naturalTextWidth()) + 4;
        // Each rectangle covers the whole line box, so the rectangles of adjacent lines meet
        // without gaps.
        rects.emplace_back(QPointF(std::min(x1, x2), lineTop(i)),
                           QPointF(std::max(x1, x2), lineBottom(i)));
    }
    return rects;
}

} // namespace zorel::editor::view
