/*
 * Paints the vault tree row by row on a scroll area's viewport and turns pointer input into open,
 * favourite and expand requests. Each folder's expansion is a QVariantAnimation kept by path in
 * m_expanded. Its progress scales that folder's block of children in both height and opacity.
 * rows() recomputes the whole layout from m_files and those progress values on every call, and
 * painting, hit testing, revealing and rowRect all read it. An animation step therefore only needs
 * a new scroll range and a repaint. Three hover faders drive the row ground, the star's visibility
 * and the star's colour.
 */
#include "ui/sidebar/file_tree.h"

#include "ui/common/color_mix.h"

#include "ui/common/css_easing.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tokens.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace zorel::ui {

using namespace theme;
using store::FileEntry;

namespace {

constexpr int verticalMargin = 6; // space above the first and below the last row
constexpr int sideMargin = 4;
constexpr int iconPx = 13;
constexpr int starPx = 12;
constexpr int gap = 6;
constexpr int animationMs = 150;

// Only a trailing ".md" is cut, so "Ideas.md" shows as "Ideas"; any other name shows whole.
QString displayName(const FileEntry& entry) {
    return entry.name.endsWith(QLatin1String(".md")) ? entry.name.chopped(3) : entry.name;
}

} // namespace

FileTree::FileTree(QWidget* parent) : QAbstractScrollArea(parent) {
    setStyleClass(this, {QStringLiteral("sidebar-scroll")});
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and hover would
    // never fade in.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    QFont rowFont = font();
    rowFont.setPixelSize(rem(0.875));
    viewport()->setFont(rowFont);
    // Arrow and wheel steps move the list in whole rows.
    verticalScrollBar()->setSingleStep(rowHeight);
    // Every fader step repaints the viewport; the faders hold the intensities that paintRow reads.
    for (HoverFader* fader : {&m_rowFade, &m_starFade, &m_starGold})
        connect(fader, &HoverFader::changed, viewport(), qOverload<>(&QWidget::update));
}

void FileTree::setFiles(const QList<FileEntry>& files) {
    m_files = files;
    // Pruning must follow the assignment because it lays out the new entries.
    pruneExpanded();
    // The range is set before revealActive, since setValue clamps to the range and a stale range
    // could stop short of the row.
    updateScrollRange();
    // A note opened before its row arrived (a new note, opened as the rescan lands) is
    // brought into view with the first tree that has it.
    if (m_revealActive)
        revealActive();
    viewport()->update();
}

void FileTree::setActivePath(const QString& path) {
    if (m_activePath == path)
        return;
    m_activePath = path;
    // Stays true until a row for this path has been found and shown, so a later setFiles can still
    // reveal it.
    m_revealActive = !path.isEmpty();
    revealActive();
    viewport()->update();
}

// Scrolls by the least amount that shows the active note's row, if it is drawn at all (a
// note inside a collapsed folder has no row to show).
void FileTree::revealActive() {
    // Only a note row whose path matches counts; a folder with the same path is skipped.
    for (const Row& row : rows()) {
        if (row.entry->path != m_activePath || row.entry->is_dir)
            continue;
        QScrollBar* bar = verticalScrollBar();
        // The margin keeps the revealed row off the very edge. With row.top 300, a viewport 200
        // high and the bar at 0, bottom is 334, so the bar moves to 134.
        const int top = int(row.top) - verticalMargin;
        const int bottom = int(row.top) + rowHeight + verticalMargin;
        if (top < bar->value())
            bar->setValue(top);
        else if (bottom > bar->value() + viewport()->height())
            bar->setValue(bottom - viewport()->height());
        m_revealActive = false;
        return;
    }
}

// A collapsing folder still has its animation, running Backward, so it already reads as collapsed.
// A click during the collapse therefore reverses it.
bool FileTree::isExpanded(const QString& folderPath) const {
    const auto found = m_expanded.constFind(folderPath);
    return found != m_expanded.cend() && found.value()->direction() == QAbstractAnimation::Forward;
}

void FileTree::setExpanded(const QString& folderPath, bool expanded, Transition transition) {
    if (isExpanded(folderPath) == expanded)
        return;
    // Animations are made on first use and reused while they exist, so a reversal continues from
    // the current value.
    QVariantAnimation* animation = m_expanded.value(folderPath);
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(animationMs);
        animation->setEasingCurve(easeInOut());
        connect(animation, &QVariantAnimation::valueChanged, this, [this] {
            updateScrollRange();
            viewport()->update();
        });
        // Only a finished collapse removes state. A finished expand stays in the map, idle, so
        // progress reads 1 for it.
        connect(animation, &QVariantAnimation::finished, this, [this, folderPath, animation] {
            // A collapsed folder's rows are gone now; so is the state beneath it.
            if (animation->direction() == QAbstractAnimation::Backward) {
                dropExpandedBelow(folderPath);
                m_expanded.remove(folderPath);
                animation->deleteLater();
            }
            updateScrollRange();
            viewport()->update();
        });
        m_expanded.insert(folderPath, animation);
    }
    // Flipping the direction of a running animation makes it head back from where it is, with no
    // jump.
    animation->setDirection(expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (transition == Transition::Animated) {
        // start() is skipped while running, because starting again would restart from the
        // direction's end.
        if (animation->state() != QAbstractAnimation::Running)
            animation->start();
    } else {
        // An immediate change stops the animation and jumps to the end state. stop() does not emit
        // finished, so finished is emitted by hand for a collapse to run the same cleanup.
        animation->stop();
        animation->setCurrentTime(expanded ? animationMs : 0);
        if (!expanded)
            emit animation->finished();
    }
    updateScrollRange();
    viewport()->update();
}

void FileTree::finishAnimations() {
    // A copy, because the finished handler erases entries from m_expanded during the loop.
    // deleteLater keeps the pointers valid until the loop ends.
    const auto animations = m_expanded.values();
    for (QVariantAnimation* animation : animations) {
        if (animation->state() == QAbstractAnimation::Running) {
            animation->setCurrentTime(
                animation->direction() == QAbstractAnimation::Forward ? animationMs : 0);
            animation->stop();
            // As with an immediate collapse, finished is emitted so the folder's state and its
            // descendants' state are dropped.
            if (animation->direction() == QAbstractAnimation::Backward)
                emit animation->finished();
        }
    }
}

void FileTree::dropExpandedBelow(const QString& folderPath) {
    // The trailing slash keeps "Work" from matching "Workshop" while still matching "Work/2024".
    const QString prefix = folderPath + u'/';
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        if (it.key().startsWith(prefix)) {
            it.value()->deleteLater();
            it = m_expanded.erase(it);
        } else {
            ++it;
        }
    }
}

void FileTree::pruneExpanded() {
    // Folders that are no longer drawn forget whether they were expanded.
    QSet<QString> drawnFolders;
    // Folders renamed or removed by the new data have no row here, so their entries go.
    const QList<Row> drawn = rows();
    for (const Row& row : drawn) {
        if (row.entry->is_dir)
            drawnFolders.insert(row.entry->path);
    }
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        if (!drawnFolders.contains(it.key())) {
            it.value()->deleteLater();
            it = m_expanded.erase(it);
        } else {
            ++it;
        }
    }
}

// No animation means collapsed (0). An idle one means fully open or shut by its direction. A
// running one gives the eased current value.
qreal FileTree::progress(const QString& folderPath) const {
    const QVariantAnimation* animation = m_expanded.value(folderPath);
    if (!animation)
        return 0.0;
    if (animation->state() != QAbstractAnimation::Running)
        return animation->direction() == QAbstractAnimation::Forward ? 1.0 : 0.0;
    return animation->currentValue().toReal();
}

// Each row adds 28, and each folder adds its children's height times its progress. Three notes in
// a half-open folder give 28 + 0.5 × 84 = 70.
qreal FileTree::contentHeight(const QList<FileEntry>& entries) const {
    qreal height = 0;
    for (const FileEntry& entry : entries) {
        height += rowHeight;
        if (entry.is_dir) {
            const qreal p = progress(entry.path);
            if (p > 0)
                height += p * contentHeight(entry.children);
        }
    }
    return height;
}

void FileTree::layoutRows(const QList<FileEntry>& entries, int depth, qreal& y, qreal opacity,
                          qreal clipTop, qreal clipBottom, QList<Row>& out) const {
    for (const FileEntry& entry : entries) {
        // The rest of this list lies below the block an opening or closing folder leaves visible.
        if (y >= clipBottom)
            return; // everything further down is clipped away by an animating folder
        // Each row keeps the part of its band that every enclosing block leaves visible.
        out.append({&entry, depth, y, opacity, qMax(clipTop, y), qMin(clipBottom, y + rowHeight)});
        y += rowHeight;
        if (!entry.is_dir)
            continue;
        const qreal p = progress(entry.path);
        if (p <= 0)
            continue;
        const qreal blockTop = y;
        // Children keep full row heights but are clipped to a shorter block, so the block slides
        // open. A folder at 6 with p 0.5 and three children has its block at [34, 76]. Children
        // sit at 34 and 62, clipped to 76; the child at 90 is not added. The next sibling lands at
        // 76.
        const qreal blockHeight = p * contentHeight(entry.children);
        qreal childY = blockTop;
        // Opacity multiplies down the levels, so a grandchild under two half-open folders draws at
        // 0.25.
        layoutRows(entry.children, depth + 1, childY, opacity * p, qMax(clipTop, blockTop),
                   qMin(clipBottom, blockTop + blockHeight), out);
        y = blockTop + blockHeight;
    }
}

QList<FileTree::Row> FileTree::rows() const {
    QList<Row> out;
    qreal y = verticalMargin;
    // The top level has no clip bottom; clipping comes only from animating folders.
    layoutRows(m_files, 0, y, 1.0, 0, std::numeric_limits<qreal>::max(), out);
    return out;
}

void FileTree::updateScrollRange() {
    // Margins above and below are added to the content height. The range floor of 0 covers content
    // shorter than the viewport.
    const int total = int(contentHeight(m_files)) + 2 * verticalMargin;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
}

QRectF FileTree::starRect(const QRectF& row) const {
    // A 20 px hit area around the 12 px star, 4 px in from the row's right edge. With a 28 px row
    // it starts 4 px down; paintRow shrinks it by 4 on each side back to 12.
    return QRectF(row.right() - 8 - starPx - 4, row.top() + (rowHeight - starPx - 8) / 2.0,
                  starPx + 8, starPx + 8);
}

QRect FileTree::rowRect(const QString& path) const {
    const qreal offset = verticalScrollBar()->value();
    for (const Row& row : rows()) {
        // Rows fully clipped by a folder are treated as not shown, so a null rect comes back.
        if (row.entry->path == path && row.clipBottom > row.clipTop)
            return QRectF(sideMargin, row.top - offset, viewport()->width() - 2 * sideMargin,
                          rowHeight)
                .toRect();
    }
    return {};
}

std::pair<const FileEntry*, bool> FileTree::hitTest(const QPoint& point) const {
    // The point is moved into content coordinates, the same as row.top and the clip band.
    const qreal y = point.y() + verticalScrollBar()->value();
    for (const Row& row : rows()) {
        // Only the visible band of a row takes hits, so a half-covered row cannot catch a click
        // meant for the row below.
        if (y >= row.clipTop && y < row.clipBottom && row.clipBottom > row.clipTop) {
            const QRectF rect(sideMargin, row.top, viewport()->width() - 2 * sideMargin, rowHeight);
            // Folders have no star area; the name runs to their right edge.
            const bool onStar =
                !row.entry->is_dir && starRect(rect).contains(QPointF(point.x(), y));
            return {row.entry, onStar};
        }
    }
    return {nullptr, false};
}

void FileTree::paintRow(QPainter& painter, const Row& row, qreal offset) const {
    const FileEntry& entry = *row.entry;
    const QRectF rect(sideMargin, row.top - offset, viewport()->width() - 2 * sideMargin,
                      rowHeight);
    painter.save();
    // The clip limits drawing to the visible band, so a row partly covered by a sliding block is
    // cut cleanly.
    painter.setClipRect(
        QRectF(0, row.clipTop - offset, viewport()->width(), row.clipBottom - row.clipTop));
    painter.setOpacity(row.opacity);

    const bool active = !entry.is_dir && entry.path == m_activePath;
    const qreal hover = m_rowFade.intensity(entry.path);
    if (active || hover > 0) {
        QPainterPath ground;
        ground.addRoundedRect(rect, size::radiusSm, size::radiusSm);
        QColor fill = color::rowHover;
        // The hover colour's own alpha is scaled by the fade, so it goes from clear to full as the
        // pointer settles.
        fill.setAlphaF(fill.alphaF() * hover);
        // The open note keeps its own ground under the pointer.
        painter.fillPath(ground, active ? color::accentDim : fill);
    }

    // Icons indent 14 px per level. Depth 0 puts the icon at x 10 of the viewport, depth 2 at x
    // 38.
    const qreal left = rect.left() + 10 + 14 * row.depth - sideMargin;
    const QRectF iconRect(left, rect.top() + (rowHeight - iconPx) / 2.0, iconPx, iconPx);
    QString icon = QStringLiteral("document-thin");
    if (entry.is_dir)
        icon = isExpanded(entry.path) ? QStringLiteral("chevron-down")
                                      : QStringLiteral("chevron-right");
    paintIcon(painter, icon, color::tx3, iconRect);

    const qreal nameLeft = iconRect.right() + gap;
    // A note's name stops 2 px before the star's hit area, even when the star is hidden, so the
    // text never jumps.
    const qreal nameRight = entry.is_dir ? rect.right() - 8 : starRect(rect).left() - 2;
    // The width is clamped at 0 for a narrow viewport, so the elided text is empty rather than
    // negative.
    const int nameWidth = int(qMax<qreal>(0, nameRight - nameLeft));
    painter.setPen(active ? color::tx1 : mixColors(color::tx2, color::tx1, hover));
    painter.drawText(
        QRectF(nameLeft, rect.top(), nameWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(displayName(entry), Qt::ElideRight, nameWidth));

    // A favourite always shows the filled gold star. Other notes fade an outline star in on row
    // hover and turn it gold only while the star itself is hovered.
    const qreal starShown = entry.isFavorite ? 1.0 : m_starFade.intensity(entry.path);
    if (!entry.is_dir && starShown > 0) {
        const qreal gold = entry.isFavorite ? 1.0 : m_starGold.intensity(entry.path);
        const QRectF star = starRect(rect).adjusted(4, 4, -4, -4);
        // The row's opacity is multiplied rather than replaced, so a star inside an animating
        // folder fades with it.
        painter.setOpacity(row.opacity * starShown);
        paintIcon(painter,
                  entry.isFavorite ? QStringLiteral("star-filled") : QStringLiteral("star"),
                  mixColors(color::tx3, color::gold, gold), star);
    }
    painter.restore();
}

void FileTree::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal offset = verticalScrollBar()->value();
    const qreal visibleTop = offset;
    const qreal visibleBottom = offset + viewport()->height();
    for (const Row& row : rows()) {
        // Rows wholly above or below the viewport, and rows clipped to nothing, are skipped.
        if (row.top + rowHeight < visibleTop || row.top > visibleBottom)
            continue;
        if (row.clipBottom <= row.clipTop)
            continue;
        paintRow(painter, row, offset);
    }
}

void FileTree::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page step and the range both depend on the viewport's height.
    updateScrollRange();
}

void FileTree::mouseMoveEvent(QMouseEvent* event) {
    const auto [entry, onStar] = hitTest(event->position().toPoint());
    const QString path = entry ? entry->path : QString();
    // The faders are set only on a change of row or star state, so moving within a row does not
    // restart a fade.
    if (path != m_hoveredPath || onStar != m_starHovered) {
        m_hoveredPath = path;
        m_starHovered = onStar;
        m_rowFade.setHovered(path);
        // The star fades in only for notes; folders have none.
        m_starFade.setHovered(entry && !entry->is_dir ? path : QString());
        m_starGold.setHovered(onStar ? path : QString());
        viewport()->setCursor(entry ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void FileTree::leaveEvent(QEvent* event) {
    m_hoveredPath.clear();
    m_starHovered = false;
    // All three hover states are released, so they fade out rather than stay lit.
    for (HoverFader* fader : {&m_rowFade, &m_starFade, &m_starGold})
        fader->setHovered(QString());
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void FileTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto [entry, onStar] = hitTest(event->position().toPoint());
    if (!entry)
        return;
    if (entry->is_dir) {
        const QString path = entry->path;
        // The path is copied before the toggle, since the toggle relays rows and the entry pointer
        // is read again.
        setExpanded(path, !isExpanded(path));
    } else if (onStar) {
        emit favoriteToggleRequested(entry->path);
    } else {
        emit openRequested(entry->path);
    }
}

bool FileTree::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Tooltips are shown only over a note's star, and the text matches what a click would do.
        // Any other position hides a tooltip already shown.
        const auto [entry, onStar] = hitTest(help->pos());
        if (entry && onStar)
            QToolTip::showText(
                help->globalPos(),
                entry->isFavorite ? QStringLiteral("Unstar") : QStringLiteral("Star"), viewport());
        else
            QToolTip::hideText();
        // The tooltip event is consumed here so the scroll area's own tooltip handling does not
        // also run.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace zorel::ui
