/*
 * Sets up the application's window and turns dropped local files and folders into grants in the
 * shared runtime's path scope. Drag enter and drag move accept only drags that carry URLs.
 */
#include "host/main_window.h"

#include "host/app_identity.h"
#include "host/app_menu.h"
#include "host/host_runtime.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

namespace zorel::host {

MainWindow::MainWindow(std::shared_ptr<HostRuntime> runtime, QWidget* parent)
    : QMainWindow(parent), m_runtime(std::move(runtime)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QString::fromLatin1(identity::productName));
    resize(800, 600);
    setAcceptDrops(true);
    installApplicationMenu(this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // A folder is granted with its whole tree. Anything else is granted as a single file,
        // including a path that no longer exists, because QFileInfo does not report it as a
        // directory.
        if (QFileInfo(path).isDir())
            m_runtime->scope.allowFolder(path, Subfolders::Included);
        else
            m_runtime->scope.allowFile(path);
    }
    event->acceptProposedAction();
}

} // namespace zorel::host
