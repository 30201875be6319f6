/*
 * Places a box beside its anchor inside the window less popoverWindowMargin, moving to the other
 * side only when the preferred side lacks room and the other has it.
 */
#include "ui/editor/popover_placement.h"

#include <algorithm>

namespace zorel::ui {

PopoverPlacement placePopover(const PopoverRequest& request) {
    const QRect& anchor = request.anchor;
    const QRect area = request.window.adjusted(popoverWindowMargin, popoverWindowMargin,
                                               -popoverWindowMargin, -popoverWindowMargin);
    const int width = std::min(request.box.width(), area.width());
    const int height = request.box.height();

    const int aboveTop = anchor.top() - request.distance - height;
    const int belowTop = anchor.bottom() + 1 + request.distance;
    const bool roomAbove = aboveTop >= area.top();
    const bool roomBelow = belowTop + height - 1 <= area.bottom();
    PopoverSide side = request.preferred;
    // Example: anchor rows 560 to 575, distance 10, height 100, area bottom 594: below would run
    // from 586 to 685, so a Below preference flips to Above with top 450.
    if (side == PopoverSide::Above && !roomAbove && roomBelow)
        side = PopoverSide::Below;
    else if (side == PopoverSide::Below && !roomBelow && roomAbove)
        side = PopoverSide::Above;

    int left =
        request.align == PopoverAlign::Center ? anchor.center().x() - width / 2 : anchor.left();
    // The max keeps the clamp range valid when the box is as wide as the area.
    left = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
    const QRect box(left, side == PopoverSide::Above ? aboveTop : belowTop, width, height);

    const int low = std::min(request.arrowInset, width / 2);
    const int high = std::max(low, width - request.arrowInset);
    // The tip points at the anchor's centre but keeps arrowInset from each side; a box narrower
    // than twice the inset gets its arrow mid-box.
    const int arrowX = std::clamp(anchor.center().x() - box.left(), low, high);
    return {box, side, arrowX};
}

} // namespace zorel::ui
