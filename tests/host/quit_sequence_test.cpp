/*
 * Exercises QuitSequence together with a QuitGuard. Jobs registered on the guard with
 * addBeforeQuit run when the window closes or Quit is triggered, and in these tests the exit comes
 * only after the jobs have finished. When a job reports failures, a question box is shown and can
 * be reached through openQuestion. Its Cancel button emits quitCancelled and keeps the window
 * open, while Quit Anyway goes on to exit.
 */
#include "host/host_runtime.h"
#include "host/main_window.h"
#include "host/quit_sequence.h"
#include "support/wait.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

using namespace zorel::host;
using zorel::testing::waitUntil;

namespace {

// Searches each top-level menu for the action with the quit role and returns null if no menu holds
// one.
QAction* quitAction(QMainWindow& window) {
    for (QAction* menu : window.menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions()) {
            if (item->menuRole() == QAction::QuitRole)
                return item;
        }
    }
    return nullptr;
}

// Sorted so the comparison does not depend on the order in which the box lays out its buttons.
QStringList buttonTexts(QMessageBox* box) {
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// The real ending: the event loop runs, Quit is chosen, and the loop ends with status 0 only
// after the pending job has finished.
TEST(QuitSequence, QuitWaitsForPendingWorkThenExitsWithZero) {
    MainWindow window(std::make_shared<HostRuntime>(Qt::CaseSensitive));
    QuitGuard guard;
    QuitSequence sequence(&window, guard);
    QStringList events;
    const BeforeQuitRegistration saving =
        guard.addBeforeQuit([&]() -> QCoro::Task<QList<QuitFailure>> {
            events << "save started";
            QTimer later;
            later.setSingleShot(true);
            later.start(50);
            co_await later;
            events << "save written";
            co_return QList<QuitFailure>{};
        });
    window.show();
    QAction* quit = quitAction(window);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence(QKeySequence::Quit));

    // The zero-delay timer fires only once exec has started, so the whole quit runs inside the
    // real event loop. The safety timer ends the loop with status 99 after ten seconds, so a stuck
    // quit fails the status check instead of hanging the test.
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safety.start(10000);
    const int status = QCoreApplication::exec();
    events << "exited";

    EXPECT_EQ(status, 0);
    // "exited" comes last, so exec did not return before the job's 50 ms timer fired and the job
    // recorded its second event.
    EXPECT_EQ(events, QStringList({"save started", "save written", "exited"}));
}

TEST(QuitSequence, ClosingTheWindowWithNothingPendingExitsAtOnce) {
    QWidget window;
    QuitGuard guard;
    int exits = 0;
    // The third argument receives the exit, so the test counts exits instead of ending the
    // application.
    QuitSequence sequence(&window, guard, [&] { ++exits; });
    {
        // A job whose owner has gone is not run.
        const BeforeQuitRegistration gone =
            guard.addBeforeQuit([]() -> QCoro::Task<QList<QuitFailure>> {
                co_return QList<QuitFailure>{{"x", "y"}};
            });
    }
    window.show();
    window.close();
    EXPECT_TRUE(waitUntil([&] { return exits == 1; }));
    // No question is open, because the only job was unregistered before the close and its failure
    // never reached the sequence.
    EXPECT_EQ(sequence.openQuestion(), nullptr);
}

TEST(QuitSequence, FailedWorkAsksWhetherToQuitAnyway) {
    QWidget window;
    QuitGuard guard;
    int exits = 0;
    int cancels = 0;
    QuitSequence sequence(&window, guard, [&] { ++exits; });
    QObject::connect(&sequence, &QuitSequence::quitCancelled, [&] { ++cancels; });
    int runs = 0;
    const BeforeQuitRegistration saving =
        guard.addBeforeQuit([&]() -> QCoro::Task<QList<QuitFailure>> {
            ++runs;
            co_return QList<QuitFailure>{
                {"/vault/Alpha.md", "failed to open file at path: /vault/Alpha.md with error: "
                                    "Permission denied (os error 13)"}};
        });
    // This job succeeds, and the question still shows the failing job's path and message joined by
    // ": ".
    const BeforeQuitRegistration fine = guard.addBeforeQuit(
        []() -> QCoro::Task<QList<QuitFailure>> { co_return QList<QuitFailure>{}; });
    window.show();

    window.close();
    ASSERT_TRUE(waitUntil([&] { return sequence.openQuestion() != nullptr; }));
    QMessageBox* question = sequence.openQuestion();
    EXPECT_EQ(buttonTexts(question), QStringList({"Cancel", "Quit Anyway"}));
    EXPECT_TRUE(question->informativeText().contains(
        "/vault/Alpha.md: failed to open file at path: /vault/Alpha.md with error: Permission "
        "denied (os error 13)"));
    buttonNamed(question, "Cancel")->click();
    ASSERT_TRUE(waitUntil([&] { return cancels == 1; }));
    EXPECT_EQ(sequence.openQuestion(), nullptr);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(window.isVisible());

    // Quitting again runs the work again and asks again.
    window.close();
    ASSERT_TRUE(waitUntil([&] { return sequence.openQuestion() != nullptr; }));
    // Closing again reruns the registered jobs, so the failing job has now run twice.
    EXPECT_EQ(runs, 2);
    buttonNamed(sequence.openQuestion(), "Quit Anyway")->click();
    ASSERT_TRUE(waitUntil([&] { return exits == 1; }));
    EXPECT_EQ(cancels, 1);
}
