#pragma once

#include <QRect>

namespace zorel::ui {

// Where a small floating box goes next to the thing it points at (its anchor): on the
// preferred side when there is room, on the other side otherwise, kept inside the window
// with a margin, and where its arrow's tip stands.
enum class PopoverSide { Above, Below };
enum class PopoverAlign { Center, Start };

struct PopoverPlacement {
    QRect box;
    PopoverSide side;
    int arrowX; // the arrow's middle, in the box's coordinates
};

struct PopoverRequest {
    QRect anchor;
    QSize box;
    QRect window;
    PopoverSide preferred;
    PopoverAlign align;
    int distance;        // between the anchor and the box
    int arrowInset = 12; // the arrow keeps this far from the box's sides
};

// The margin a popover keeps from the window's edges.
inline constexpr int popoverWindowMargin = 5;

PopoverPlacement placePopover(const PopoverRequest& request);

} // namespace zorel::ui
