/*
 * Tests MainWindow from the outside. One test builds it on a fresh HostRuntime and checks its
 * title, starting size and the order of its top-level menus. The other sends a drag-enter and then
 * a drop carrying two local paths and a web URL, and reads the runtime's shared scope to see which
 * paths were granted.
 */
#include "host/host_runtime.h"
#include "host/main_window.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QMenuBar>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zorel::host;
using zorel::testing::TempDir;

TEST(MainWindow, OpensAsTheOneZoRelWindowWithItsMenus) {
    MainWindow window(std::make_shared<HostRuntime>(Qt::CaseSensitive));
    EXPECT_EQ(window.windowTitle(), "ZoRel");
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, QStringList({"ZoRel", "File", "Edit", "View", "Window", "Help"}));
}

// The dropped folder is granted with its subfolders, since a note two levels down becomes allowed.
// The dropped file grants only itself, so its sibling and their common parent stay refused.
TEST(MainWindow, DroppedItemsAreGrantedAndNothingElseHappens) {
    TempDir dir;
    const QString folder = dir.mkdir("dropped/folder");
    dir.write("dropped/folder/deep/n.md", "x");
    const QString file = dir.write("dropped/picture.png", "png");
    dir.write("dropped/other.png", "png");
    auto runtime = std::make_shared<HostRuntime>(Qt::CaseSensitive);
    MainWindow window(runtime);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file),
                  QUrl(QStringLiteral("https://example.com/x"))});
    // As a real drag: the window accepts the entry, then receives the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);

    EXPECT_TRUE(runtime->scope.isAllowed(folder + "/deep/n.md"));
    EXPECT_TRUE(runtime->scope.isAllowed(file));
    EXPECT_FALSE(runtime->scope.isAllowed(dir.path("dropped/other.png")));
    EXPECT_FALSE(runtime->scope.isAllowed(dir.path("dropped")));
}
