#pragma once

#include "ui/editor/popover.h"

namespace zorel::ui {

class SuggestionList;

// The popover that holds the suggestion list: a small dark box under the typed "[[",
// aligned to its left edge, with an arrow pointing at it. It takes the pointer, never the
// focus.
class SuggestionPopup : public Popover {
    Q_OBJECT
public:
    explicit SuggestionPopup(QWidget* window);

    SuggestionList* list() const { return m_list; }

protected:
    QSize contentSize(int maxContentWidth) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SuggestionList* m_list;
};

} // namespace zorel::ui
