#include "support/qt_printers.h"
#include "ui/common/hover_label.h"
#include "ui/common/icon_button.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

using namespace zorel::ui;

namespace {

void hover(QWidget* widget) {
    QEnterEvent enter(QPointF(1, 1), widget->mapTo(widget->window(), QPointF(1, 1)),
                      widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget, &enter);
}

class HoverLabelTest : public ::testing::Test {
protected:
    HoverLabelTest() { theme::install(*qApp); }
};

// Hiding a button (as closing its window does, on the way to deleting it) never makes a
// label: making one inside a window that is being taken down crashed.
TEST_F(HoverLabelTest, ClosingAWindowWithButtonsMakesNoLabel) {
    QWidget window;
    new IconButton(QStringLiteral("plus"), QStringLiteral("New note"), 26, 14, &window);
    window.show();
    window.hide();
    EXPECT_EQ(HoverLabel::of(&window), nullptr);

    auto* main = new QMainWindow;
    auto* central = new QWidget(main);
    main->setCentralWidget(central);
    new IconButton(QStringLiteral("plus"), QStringLiteral("New note"), 26, 14, central);
    main->show();
    delete main;
}

TEST_F(HoverLabelTest, ALabelStaysInsideItsWindow) {
    QWidget window;
    window.resize(400, 300);
    auto* left =
        new IconButton(QStringLiteral("plus"), QStringLiteral("New note"), 26, 14, &window);
    left->move(10, 100);
    auto* right =
        new IconButton(QStringLiteral("more"), QStringLiteral("More options"), 26, 16, &window);
    right->move(400 - 26 - 8, 2);
    window.show();

    hover(left);
    QLabel* label = HoverLabel::of(&window);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "New note");
    EXPECT_EQ(label->x(), left->geometry().right() + 1 + HoverLabel::gap);
    EXPECT_EQ(label->geometry().center().y(), left->geometry().center().y());

    // No room on the right: it opens to the left of the button, and no higher than the
    // window's top.
    hover(right);
    EXPECT_EQ(label->text(), "More options");
    EXPECT_EQ(label->geometry().right() + 1, right->x() - HoverLabel::gap);
    EXPECT_TRUE(window.rect().contains(label->geometry()));

    // Leaving the first button no longer hides the label that now names the second.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(left, &leave);
    EXPECT_TRUE(label->isVisible());
    QCoreApplication::sendEvent(right, &leave);
    EXPECT_FALSE(label->isVisible());
}

} // namespace
