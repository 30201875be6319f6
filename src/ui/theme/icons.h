#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

namespace zorel::ui::theme {

// Our outline icons, drawn in a given colour at a given size. `name` is the file name of
// the icon without ".svg" ("document", "graph", "star-filled", ...).
QPixmap iconPixmap(const QString& name, const QColor& color, int sizePx, qreal devicePixelRatio);

// Draws the icon centred in `rect`.
void paintIcon(QPainter& painter, const QString& name, const QColor& color, const QRectF& rect);

} // namespace zorel::ui::theme
