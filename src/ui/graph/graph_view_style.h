#pragma once

#include "ui/graph/layout/layout_settings.h"

#include <QColor>

namespace zorel::ui::graph {

// Everything that tells the full graph pane from the small sidebar copy: how nodes and
// links look, how the pointer finds a node, what the pointer may do and how the layout
// spreads the graph.
struct GraphViewStyle {
    bool isMini;
    double nodeRadius; // graph units
    QColor nodeFill;
    QColor nodeOutline;      // transparent for none
    double nodeOutlineWidth; // graph units
    bool showsNames;         // names under the nodes from `nameMinScale` on
    QColor linkColor;
    double linkWidth;     // screen pixels at any scale
    QColor background;    // transparent lets the panel show through
    double pointerRadius; // graph units, plus one screen pixel
    bool interactive;     // drag, pan, zoom, hover label and click
    LayoutSettings layout;

    static constexpr double nameMinScale = 0.8;
    static constexpr double nameGap = 3;         // graph units between disc and name
    static constexpr double nameFontPixels = 11; // screen pixels at any scale
    static inline const QColor nameColor{232, 232, 232, int(0.85 * 255 + 0.5)};

    static GraphViewStyle fullPane() {
        return {false,
                5,
                QColor(0xa7, 0x8b, 0xfa),
                QColor(124, 109, 255, int(0.4 * 255 + 0.5)),
                1,
                true,
                QColor(124, 109, 255, int(0.25 * 255 + 0.5)),
                1.5,
                QColor(0x16, 0x16, 0x16),
                4,
                true,
                LayoutSettings::fullPane()};
    }
    static GraphViewStyle mini() {
        return {true,
                3,
                QColor(0x7c, 0x6d, 0xff),
                Qt::transparent,
                0,
                false,
                QColor(124, 109, 255, int(0.3 * 255 + 0.5)),
                1,
                Qt::transparent,
                3,
                false,
                LayoutSettings::mini()};
    }
};

} // namespace zorel::ui::graph
