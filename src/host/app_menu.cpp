#include "host/app_menu.h"

#include "host/app_identity.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>

namespace zorel::host {

namespace {

// The widget with the focus, if it offers this edit slot ("paste", "undo", ...).
QWidget* focusedWidgetOffering(const char* slot) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return nullptr;
    const QByteArray signature = QByteArray(slot) + "()";
    return focused->metaObject()->indexOfMethod(signature.constData()) >= 0 ? focused : nullptr;
}

// Edit actions go to whatever widget has the focus; where it has no such action (the file
// tree), the item is disabled rather than sent nowhere.
void addEditAction(QMenu* menu, const QString& text, QKeySequence::StandardKey key,
                   const char* slot) {
    QAction* action = menu->addAction(text);
    action->setShortcut(key);
    action->setProperty("edit-slot", QByteArray(slot));
    // Shortcuts of the focused widget (a text field's own undo) take precedence.
    action->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(action, &QAction::triggered, [slot] {
        if (QWidget* target = focusedWidgetOffering(slot))
            QMetaObject::invokeMethod(target, slot);
    });
}

// Opening the menu leaves the focus where it was (a popup only borrows it), so the items
// follow the widget that the user was working in.
void followFocus(QMenu* edit) {
    const auto update = [edit] {
        for (QAction* action : edit->actions()) {
            const QByteArray slot = action->property("edit-slot").toByteArray();
            if (!slot.isEmpty())
                action->setEnabled(focusedWidgetOffering(slot.constData()) != nullptr);
        }
    };
    QObject::connect(edit, &QMenu::aboutToShow, edit, update);
    QObject::connect(qApp, &QApplication::focusChanged, edit, update);
    update();
}

} // namespace

void installApplicationMenu(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    const QString product = QString::fromLatin1(identity::productName);

    QMenu* app = bar->addMenu(product);
    QAction* about = app->addAction(QObject::tr("About %1").arg(product));
    about->setMenuRole(QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, window, [window, product] {
        QMessageBox::about(
            window, QObject::tr("About %1").arg(product),
            QStringLiteral("%1\nVersion %2").arg(product, QString::fromLatin1(identity::version)));
    });
    app->addSeparator();
    QAction* quit = app->addAction(QObject::tr("Quit %1").arg(product));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence::Quit);
    // Quitting closes the one window, which ends the application once its pending work
    // is done (see QuitSequence).
    QObject::connect(quit, &QAction::triggered, window, &QWidget::close);

    // Cmd+W belongs to the workspace (it closes the active tab), so closing the window
    // takes Shift+Cmd+W, as in other tabbed applications.
    const QKeySequence closeWindowKey(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    QMenu* file = bar->addMenu(QObject::tr("File"));
    QAction* closeWindow = file->addAction(QObject::tr("Close Window"));
    closeWindow->setShortcut(closeWindowKey);
    QObject::connect(closeWindow, &QAction::triggered, window, &QWidget::close);

    QMenu* edit = bar->addMenu(QObject::tr("Edit"));
    addEditAction(edit, QObject::tr("Undo"), QKeySequence::Undo, "undo");
    addEditAction(edit, QObject::tr("Redo"), QKeySequence::Redo, "redo");
    edit->addSeparator();
    addEditAction(edit, QObject::tr("Cut"), QKeySequence::Cut, "cut");
    addEditAction(edit, QObject::tr("Copy"), QKeySequence::Copy, "copy");
    addEditAction(edit, QObject::tr("Paste"), QKeySequence::Paste, "paste");
    addEditAction(edit, QObject::tr("Select All"), QKeySequence::SelectAll, "selectAll");
    followFocus(edit);

    QMenu* view = bar->addMenu(QObject::tr("View"));
    QAction* fullScreen = view->addAction(QObject::tr("Toggle Full Screen"));
    fullScreen->setShortcut(QKeySequence::FullScreen);
    QObject::connect(fullScreen, &QAction::triggered, window, [window] {
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
    });

    QMenu* windowMenu = bar->addMenu(QObject::tr("Window"));
    QAction* minimize = windowMenu->addAction(QObject::tr("Minimize"));
    minimize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    QObject::connect(minimize, &QAction::triggered, window, &QWidget::showMinimized);
    QAction* zoom = windowMenu->addAction(QObject::tr("Zoom"));
    QObject::connect(zoom, &QAction::triggered, window, [window] {
        window->setWindowState(window->windowState() ^ Qt::WindowMaximized);
    });
    windowMenu->addSeparator();
    QAction* closeFromWindow = windowMenu->addAction(QObject::tr("Close Window"));
    QObject::connect(closeFromWindow, &QAction::triggered, window, &QWidget::close);

    bar->addMenu(QObject::tr("Help"));
}

} // namespace zorel::host
