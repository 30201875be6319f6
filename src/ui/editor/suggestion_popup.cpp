/*
 * The suggestion list shown as a Popover's content: the list's size hint, capped at the content
 * width, sizes the box, and each resize lays the list over the content rect.
 */
#include "ui/editor/suggestion_popup.h"

#include "ui/editor/floating_shadow.h"
#include "ui/editor/suggestion_list.h"

namespace zorel::ui {

namespace {

Popover::Look popupLook() {
    const QColor ground(0x33, 0x33, 0x33);
    Popover::Look look;
    look.ground = ground;
    look.radius = 4;
    look.arrowAbove = ground;
    look.arrowBelow = ground;
    look.padding = QMargins(9, 5, 9, 5);
    // No border or shadow colour is set, so Popover draws neither; both arrows share the ground
    // colour.
    return look;
}

} // namespace

SuggestionPopup::SuggestionPopup(QWidget* window)
    : Popover(popupLook(), {PopoverSide::Below, PopoverAlign::Start, 10}, window),
      m_list(new SuggestionList(this)) {
    setObjectName(QStringLiteral("suggestion-popup"));
    // The list's shadow falls around the popup; it must not catch the pointer.
    new FloatingShadow(this, {QColor(0, 0, 0, 0x99), 40, 12, 4});
}

QSize SuggestionPopup::contentSize(int maxContentWidth) const {
    const QSize list = m_list->sizeHint();
    return {std::min(maxContentWidth, list.width()), list.height()};
}

void SuggestionPopup::resizeEvent(QResizeEvent* event) {
    Popover::resizeEvent(event);
    // Each resize, such as one from showAt, refits the list to the padded content rect.
    m_list->setGeometry(contentRect());
}

} // namespace zorel::ui
