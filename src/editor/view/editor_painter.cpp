/*
 * Paints the laid-out document with a QPainter from the colours and sizes in m_style. paint walks
 * the boxes that meet the exposed rectangle and draws each by its node type through paintBox:
 * quote grounds, list markers, rules and images, and for text boxes the full text paint. It then
 * marks selected images and rules, and last draws the overlay (drop marker and caret) above
 * everything. Text painting lays grounds first (selection, inline code, decoration backgrounds)
 * and passes colour and underline changes to QTextLayout::draw as format overlays, so the text is
 * drawn once on top.
 */
#include "editor/view/editor_painter.h"

#include "editor/commands/task_items.h"
#include "editor/view/coords.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <algorithm>

namespace zorel::editor::view {

namespace {

// Shared by ordered and bulleted markers: the right edge of the number or bullet sits this far
// left of the item.
constexpr double markerGap = 8; // between a list marker and the item's text
constexpr double bulletRadius = 2.5;
constexpr double selectionOutline = 2;

// The top-left of a box's text layout: inside the padding and shifted left by the box's horizontal
// scroll.
QPointF textOrigin(const PlacedBox& placed) {
    const BlockBox& box = *placed.box;
    return placed.origin + QPointF(box.padding.left() - box.scrollX, box.padding.top());
}

// A box's rectangle on whole pixels, so that grounds and borders are drawn crisp.
QRectF boxRect(const PlacedBox& placed) {
    const QRectF exact(placed.origin, QSizeF(placed.box->width, placed.box->height));
    return QRectF(QPointF(std::round(exact.left()), std::round(exact.top())),
                  QPointF(std::round(exact.right()), std::round(exact.bottom())));
}

// A rectangle with only its right corners rounded, as a quote's ground has.
QPainterPath rightRoundedRect(const QRectF& rect, double radius) {
    // Left corners square, right corners rounded with quadratic curves of the given radius.
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.right() - radius, rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + radius));
    path.lineTo(rect.right(), rect.bottom() - radius);
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - radius, rect.bottom()));
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

// A whole-document selection always grounds text; a text selection only when it is not collapsed.
bool selectionCoversText(const PaintInput& input) {
    return input.selectionKind == Selection::Kind::All ||
           (input.selectionKind == Selection::Kind::Text &&
            input.selectionFrom != input.selectionTo);
}

} // namespace

void EditorPainter::paint(QPainter& painter, const BlockLayouts& layouts, const QRectF& exposed,
                          const PaintInput& input) const {
    // Render hints hold for the boxes and selected blocks; the overlay is drawn after restore,
    // with the painter's state as the caller passed it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    layouts.forEachIn(exposed.top(), exposed.bottom(),
                      [&](const PlacedBox& placed) { paintBox(painter, layouts, placed, input); });
    paintSelectedBlocks(painter, layouts, exposed, input);
    painter.restore();
    paintOverlay(painter, layouts, input);
}

void EditorPainter::paintBox(QPainter& painter, const BlockLayouts& layouts,
                             const PlacedBox& placed, const PaintInput& input) const {
    const BlockBox& box = *placed.box;
    // Quotes, list items, rules and images return here, so only other node types reach the text
    // paint.
    switch (box.node.type()) {
    case NodeType::Blockquote: {
        const QRectF rect = boxRect(placed);
        painter.fillPath(rightRoundedRect(rect, m_style.quoteRadius), m_style.quoteGround);
        painter.fillRect(QRectF(rect.topLeft(), QSizeF(m_style.quoteBar, rect.height())),
                         m_style.accent);
        return;
    }
    case NodeType::ListItem:
        paintListMarker(painter, placed);
        return;
    case NodeType::HorizontalRule: {
        // The rule is one pixel high at the box's vertical middle, on a whole pixel.
        const double y = std::round(placed.origin.y() + box.height / 2);
        painter.fillRect(QRectF(placed.origin.x(), y, box.width, 1), m_style.borderLight);
        return;
    }
    case NodeType::Image:
        paintImage(painter, placed);
        return;
    default:
        break;
    }
    if (box.kind == BoxKind::Text)
        paintText(painter, placed, input);
    (void)layouts;
}

void EditorPainter::paintText(QPainter& painter, const PlacedBox& placed,
                              const PaintInput& input) const {
    const BlockBox& box = *placed.box;
    // Code and source blocks get a bordered ground, and the text is clipped one pixel inside it so
    // horizontally scrolled text stays within the frame.
    const bool codeBlock = isPlainTextBlockType(box.node.type());
    painter.save();
    if (codeBlock) {
        const QRectF rect = boxRect(placed).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_style.borderLight, 1));
        painter.setBrush(m_style.codeBlockGround);
        painter.drawRoundedRect(rect, m_style.codeRadius, m_style.codeRadius);
        painter.setClipRect(boxRect(placed).adjusted(1, 1, -1, -1), Qt::IntersectClip);
    }
    if (box.node.type() == NodeType::SourceBlock)
        paintSourceLabel(painter, placed);
    // A box with no text layout still gets its frame and label.
    if (!box.text) {
        painter.restore();
        return;
    }
    const TextBlockLayout& text = *box.text;
    const QPointF origin = textOrigin(placed);
    // Example: a block at position 10 with 5 positions of content covers content 11 to 16.
    const int contentStart = placed.start + 1;
    const int contentEnd = contentStart + box.node.content().size();

    // Grounds first: the selection, inline code, decorations.
    if (selectionCoversText(input) && input.selectionFrom <= contentEnd &&
        input.selectionTo >= contentStart) {
        // The selection is clipped to this block's content and made relative to it.
        const int from = std::max(input.selectionFrom, contentStart) - contentStart;
        const int to = std::min(input.selectionTo, contentEnd) - contentStart;
        for (QRectF rect : text.rangeRects(from, to)) {
            // When the selection goes on past this block, its last line is widened by 4 so the
            // break at the block's end shows as selected; a rectangle under 1 wide, as on an empty
            // line, is given a width of 4.
            if (input.selectionTo > contentEnd && rect.bottom() >= text.height() - 0.5)
                rect.setRight(rect.right() + 4);
            if (rect.width() < 1)
                rect.setWidth(4);
            painter.fillRect(rect.translated(origin), m_style.selection);
        }
    }
    painter.setPen(Qt::NoPen);
    for (const CodeRun& run : text.codeRuns()) {
        painter.setBrush(m_style.inlineCodeGround);
        // Inline code ground is widened by padding scaled to the body size, and trimmed top and
        // bottom to about 1.45 body sizes high, centred; it is never made taller than the line.
        const double pad = m_style.inlineCodePaddingX * m_style.bodyPx * m_style.inlineCodeScale;
        for (const QRectF& rect : text.rangeRects(run.from, run.to)) {
            const double inset = (rect.height() - m_style.bodyPx * 1.45) / 2;
            painter.drawRoundedRect(rect.translated(origin).adjusted(-pad, std::max(0.0, inset),
                                                                     pad, -std::max(0.0, inset)),
                                    m_style.inlineCodeRadius, m_style.inlineCodeRadius);
        }
    }
    QList<QTextLayout::FormatRange> overlays;
    // A decoration's ground is drawn at once, under the text; its colour and underline become an
    // overlay on the layout. Ranges are clipped to the block and turned into layout offsets with
    // toLayoutOffset.
    auto paintDecoration = [&](const InlineDecoration& decoration) {
        const int from = std::max(decoration.from, contentStart) - contentStart;
        const int to = std::min(decoration.to, contentEnd) - contentStart;
        if (decoration.background.isValid()) {
            painter.setBrush(decoration.background);
            for (const QRectF& rect : text.rangeRects(from, to))
                painter.drawRoundedRect(
                    rect.translated(origin).adjusted(-decoration.horizontalPadding, 0,
                                                     decoration.horizontalPadding, 0),
                    decoration.radius, decoration.radius);
        }
        QTextCharFormat format;
        if (decoration.foreground.isValid())
            format.setForeground(decoration.foreground);
        if (decoration.underline)
            format.setFontUnderline(true);
        // Decorations that change neither colour nor underline add no overlay.
        if (!format.properties().isEmpty())
            overlays.append({text.toLayoutOffset(from),
                             text.toLayoutOffset(to) - text.toLayoutOffset(from), format});
    };
    if (input.decorations)
        input.decorations->forEachOverlapping(contentStart, contentEnd, paintDecoration);
    // Text being composed by an input method is underlined; its length is used as a layout length
    // directly.
    if (text.preeditOffset() >= 0) {
        QTextCharFormat composing;
        composing.setFontUnderline(true);
        overlays.append(
            {text.toLayoutOffset(text.preeditOffset()), text.preeditLength(), composing});
    }
    // A task's marker shows as a box in place of its text.
    const commands::TaskState task =
        placed.parent && placed.parent->node.type() == NodeType::ListItem && placed.index == 0
            ? commands::taskMarkerOf(box.node)
            : commands::TaskState::NotATask;
    // The marker's first 3 characters are drawn transparent and the box painted over them.
    if (task != commands::TaskState::NotATask) {
        QTextCharFormat hidden;
        hidden.setForeground(Qt::transparent);
        overlays.append(
            {text.toLayoutOffset(0), text.toLayoutOffset(3) - text.toLayoutOffset(0), hidden});
        paintTaskBox(painter, text, origin, task == commands::TaskState::Done);
    }
    // Runs without a colour of their own take the block's, from the pen.
    painter.setPen(text.color());
    const QTextLayout& layout = text.layout();
    layout.draw(&painter, origin, overlays);

    // The placeholder is drawn on the baseline of the first line, in the muted colour, only in the
    // block starting at placeholderBlock.
    if (input.placeholderBlock && *input.placeholderBlock == placed.start) {
        painter.setPen(m_style.mutedText);
        painter.setFont(layout.font());
        const QTextLine line = layout.lineAt(0);
        painter.drawText(origin + QPointF(0, line.y() + line.ascent()), input.placeholderText);
    }
    // Restoring also drops the code block's clip.
    painter.restore();
}

namespace {

// What a source block holds, in words.
QString sourceLabel(const Node& block) {
    // A missing or unknown kind is labelled as HTML.
    const QString kind = block.attrs().value(QLatin1String("kind")).toString();
    if (kind == u"table")
        return QStringLiteral("Table");
    if (kind == u"frontMatter")
        return QStringLiteral("Front matter");
    if (kind == u"footnote")
        return QStringLiteral("Footnote");
    if (kind == u"linkDefinitions")
        return QStringLiteral("Link definitions");
    return QStringLiteral("HTML");
}

} // namespace

void EditorPainter::paintSourceLabel(QPainter& painter, const PlacedBox& placed) const {
    const BlockBox& box = *placed.box;
    const QFont font = m_style.textFont(m_style.sourceLabelPx);
    const QFontMetricsF metrics(font);
    const QRectF rect = boxRect(placed);
    // The label sits near the top of the block, codePaddingY * 0.6 down, aligned with the text's
    // left padding.
    const double top = rect.top() + m_style.codePaddingY * 0.6;
    painter.setFont(font);
    painter.setPen(m_style.mutedText);
    painter.drawText(QPointF(rect.left() + box.padding.left(), top + metrics.ascent()),
                     sourceLabel(box.node));
}

void EditorPainter::paintTaskBox(QPainter& painter, const TextBlockLayout& text, QPointF origin,
                                 bool done) const {
    // Only the first rectangle of the marker is used; a marker with no rectangle draws nothing.
    const std::vector<QRectF> marker = text.rangeRects(0, 3);
    if (marker.empty())
        return;
    const QRectF area = marker.front().translated(origin);
    // Example: a marker area 20 high with a body size of 14 gives a square of 14 * 0.95 = 13.3,
    // centred on the area.
    const double side = std::min(area.height(), m_style.bodyPx) * 0.95;
    const QRectF square(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(done ? m_style.accent : m_style.mutedText, 1.2));
    painter.setBrush(done ? m_style.accent : Qt::transparent);
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (done) {
        // The tick's points are fractions of the square's side, so it scales with the box.
        QPainterPath tick;
        tick.moveTo(square.left() + side * 0.25, square.top() + side * 0.52);
        tick.lineTo(square.left() + side * 0.43, square.top() + side * 0.70);
        tick.lineTo(square.left() + side * 0.76, square.top() + side * 0.32);
        painter.setPen(QPen(m_style.background, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.restore();
}

void EditorPainter::paintListMarker(QPainter& painter, const PlacedBox& item) const {
    const BlockBox& box = *item.box;
    // A marker needs the parent list for its kind and a first child for its baseline.
    if (!item.parent || box.children.empty())
        return;
    const BlockBox& first = *box.children.front();
    const QFont font = m_style.textFont(m_style.bodyPx);
    const QFontMetricsF metrics(font);
    // Without laid-out lines, the baseline is estimated by centring the font's height in one body
    // line; the first line's real baseline replaces it when there is one.
    double baseline = item.origin.y() + first.y + first.padding.top() + metrics.ascent() +
                      (m_style.bodyPx * m_style.lineHeight - metrics.height()) / 2;
    if (first.text && first.text->lineCount() > 0) {
        const QTextLine line = first.text->layout().lineAt(0);
        baseline = item.origin.y() + first.y + first.padding.top() + line.y() + line.ascent();
    }
    painter.save();
    painter.setPen(m_style.bodyText);
    painter.setBrush(m_style.bodyText);
    const Node& list = item.parent->node;
    if (list.type() == NodeType::OrderedList) {
        // Numbering starts at the list's "start" attribute, 1 when absent: start 3 and index 2
        // give "5.", right-aligned against the gap.
        int start = list.attrs().value(QLatin1String("start")).toInt(1);
        const QString number = QString::number(start + item.index) + u'.';
        painter.setFont(font);
        const double width = metrics.horizontalAdvance(number);
        painter.drawText(QPointF(item.origin.x() - markerGap - width, baseline), number);
    } else {
        // Discs, circles and squares by how deep the list is nested.
        const int level = std::max(0, (item.depth - 1) / 2) % 3;
        // The bullet's right edge sits the gap left of the item, its centre half an x-height above
        // the baseline.
        const QPointF centre(item.origin.x() - markerGap - bulletRadius,
                             baseline - metrics.xHeight() / 2);
        const QRectF dot(centre - QPointF(bulletRadius, bulletRadius),
                         QSizeF(2 * bulletRadius, 2 * bulletRadius));
        if (level == 0) {
            painter.drawEllipse(dot);
        } else if (level == 1) {
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        } else {
            painter.setPen(Qt::NoPen);
            painter.drawRect(dot.adjusted(0.3, 0.3, -0.3, -0.3));
        }
    }
    painter.restore();
}

void EditorPainter::paintImage(QPainter& painter, const PlacedBox& placed) const {
    const BlockBox& box = *placed.box;
    painter.save();
    // An image that did not load shows its alt text, or "Image", inset 4 on each side and centred
    // vertically.
    if (box.image.isNull()) {
        // A picture that cannot be shown: its description in a quiet frame.
        const QRectF rect(placed.origin, QSizeF(box.width, box.height));
        painter.setPen(m_style.mutedText);
        painter.setFont(m_style.textFont(m_style.bodyPx * 0.85));
        QString alt = box.node.attrs().value(QLatin1String("alt")).toString();
        if (alt.isEmpty())
            alt = QStringLiteral("Image");
        painter.drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("▣ ") + alt);
        painter.restore();
        return;
    }
    const QSizeF natural = box.image.deviceIndependentSize();
    // The width never exceeds the image's natural width, so a narrow image is not stretched across
    // the box; corners are clipped round.
    const double width = std::min(box.width, natural.width());
    const QRectF target(placed.origin, QSizeF(width, box.height));
    QPainterPath clip;
    clip.addRoundedRect(target, m_style.imageRadius, m_style.imageRadius);
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.drawImage(target, box.image);
    painter.restore();
}

void EditorPainter::paintSelectedBlocks(QPainter& painter, const BlockLayouts& layouts,
                                        const QRectF& exposed, const PaintInput& input) const {
    // Blocks that cannot hold text show a selection that takes them in with an outline.
    painter.save();
    painter.setPen(QPen(m_style.accent, selectionOutline));
    painter.setBrush(Qt::NoBrush);
    // A block selection is outlined one pixel outside the selected block; under a text or
    // whole-document selection, images and rules lying entirely inside the range are filled
    // instead.
    if (input.selectionKind == Selection::Kind::Node) {
        painter.drawRoundedRect(
            coords::blockRect(layouts, input.selectionFrom).adjusted(-1, -1, 1, 1), 3, 3);
    } else if (selectionCoversText(input)) {
        layouts.forEachIn(exposed.top(), exposed.bottom(), [&](const PlacedBox& placed) {
            const BlockBox& box = *placed.box;
            if ((box.kind == BoxKind::Image || box.kind == BoxKind::Rule) &&
                placed.start >= input.selectionFrom &&
                placed.start + box.node.nodeSize() <= input.selectionTo)
                painter.fillRect(coords::blockRect(layouts, placed.start), m_style.selection);
        });
    }
    painter.restore();
}

void EditorPainter::paintOverlay(QPainter& painter, const BlockLayouts& layouts,
                                 const PaintInput& input) const {
    if (input.dropMarker) {
        painter.setPen(QPen(m_style.bodyText, 1));
        painter.drawLine(*input.dropMarker);
    }
    if (!input.caretShown)
        return;
    if (input.selectionKind == Selection::Kind::Gap) {
        const QRectF gap = coords::gapRect(layouts, input.caretPos);
        painter.fillRect(QRectF(gap.left(), gap.top(), gap.width(), 1.5), m_style.caret);
    } else if (input.selectionKind == Selection::Kind::Text &&
               input.selectionFrom == input.selectionTo) {
        // On whole pixels, so that the caret is as sharp as the text beside it.
        const QRectF caret = coords::caretRect(layouts, input.caretPos);
        // Left floored, top and height rounded, width taken from the style.
        painter.fillRect(QRectF(std::floor(caret.left()), std::round(caret.top()),
                                m_style.caretWidth, std::round(caret.height())),
                         m_style.caret);
    }
}

} // namespace zorel::editor::view
