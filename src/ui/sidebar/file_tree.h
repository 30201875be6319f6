#pragma once

#include "store/vault_state.h"
#include "ui/common/hover_fader.h"
#include "ui/common/transition.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QVariantAnimation>

namespace zorel::ui {

// The vault's tree of folders and notes. Rows are painted, not widgets, so a vault of tens
// of thousands of notes costs only the rows in view. A folder row toggles its children
// (150 ms, height and opacity); a note row asks to open the note; the star asks to toggle
// the favourite. Expanded folders are kept by path across new data, and forgotten when an
// ancestor collapses.
class FileTree : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int rowHeight = 28;

    explicit FileTree(QWidget* parent = nullptr);

    void setFiles(const QList<store::FileEntry>& files);
    // Highlights the open note's row and scrolls it into view whenever the note changes.
    void setActivePath(const QString& path);

    bool isExpanded(const QString& folderPath) const;
    void setExpanded(const QString& folderPath, bool expanded,
                     Transition transition = Transition::Animated);
    // Runs running expand and collapse animations to their end (tests, hiding).
    void finishAnimations();

    // The rows as drawn now, top to bottom: (depth, entry).
    struct Row {
        const store::FileEntry* entry;
        int depth;
        qreal top;     // in content coordinates
        qreal opacity; // product of the opacities of the animating folders above it
        qreal clipTop; // the part of the row that its folders leave visible
        qreal clipBottom;
    };
    QList<Row> rows() const;
    // The row and whether the point is on its star button; null entry when none.
    std::pair<const store::FileEntry*, bool> hitTest(const QPoint& viewportPoint) const;
    QRect rowRect(const QString& path) const; // in viewport coordinates; empty if not shown

signals:
    void openRequested(const QString& notePath);
    void favoriteToggleRequested(const QString& notePath);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    qreal progress(const QString& folderPath) const;
    qreal contentHeight(const QList<store::FileEntry>& entries) const;
    void layoutRows(const QList<store::FileEntry>& entries, int depth, qreal& y, qreal opacity,
                    qreal clipTop, qreal clipBottom, QList<Row>& out) const;
    void dropExpandedBelow(const QString& folderPath);
    void pruneExpanded();
    void updateScrollRange();
    void revealActive();
    QRectF starRect(const QRectF& row) const;
    void paintRow(QPainter& painter, const Row& row, qreal offset) const;

    QList<store::FileEntry> m_files;
    QString m_activePath;
    bool m_revealActive = false;                   // the active note's row has not been shown yet
    QHash<QString, QVariantAnimation*> m_expanded; // folder path -> its animation (may be idle)
    QString m_hoveredPath;
    bool m_starHovered = false;
    HoverFader m_rowFade{100, this};  // row ground and text
    HoverFader m_starFade{150, this}; // star opacity
    HoverFader m_starGold{150, this}; // star colour under the pointer
};

} // namespace zorel::ui
