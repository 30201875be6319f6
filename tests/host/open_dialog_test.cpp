/*
 * Drives FileDialogPresenter::pick against a real QFileDialog. The pick task is started first, and
 * the test polls the top-level widgets until the dialog is visible. It then answers the dialog by
 * selecting a folder and accepting, or by rejecting, and waits on the task for the resulting path
 * list.
 */
#include "host/open_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"
#include "support/wait.h"

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>

#include <gtest/gtest.h>

using namespace zorel::host;
using namespace zorel::testing;

namespace {

// Returns the first visible QFileDialog among the top-level widgets, or null while none is shown
// yet; dialogs that exist but are hidden are skipped.
QFileDialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// The real open panel, answered as a user would answer it.
TEST(FileDialogPresenter, AnswersWithThePickedFolder) {
    TempDir dir;
    const QString vault = dir.mkdir("My Notes");
    QMainWindow window;
    window.show();
    FileDialogPresenter presenter(&window);
    DialogOptions options;
    options.directory = true;
    QCoro::Task<QStringList> picking = presenter.pick(options);

    ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
    QFileDialog* dialog = shownDialog();
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    dialog->setDirectory(dir.path());
    dialog->selectFile(vault);
    QMetaObject::invokeMethod(dialog, "accept"); // as the Choose button does
    EXPECT_EQ(QCoro::waitFor(picking), QStringList{vault});
}

TEST(FileDialogPresenter, CancelAnswersNothingAndFiltersNameTheImageTypes) {
    QMainWindow window;
    window.show();
    FileDialogPresenter presenter(&window);
    DialogOptions options;
    options.filters = {{"Image", {"png", "jpg"}}};
    QCoro::Task<QStringList> picking = presenter.pick(options);
    ASSERT_TRUE(waitUntil([] { return shownDialog() != nullptr; }));
    EXPECT_EQ(shownDialog()->nameFilters(), QStringList{"Image (*.png *.jpg)"});
    EXPECT_EQ(shownDialog()->fileMode(), QFileDialog::ExistingFile);
    shownDialog()->reject();
    EXPECT_TRUE(QCoro::waitFor(picking).isEmpty());
}
