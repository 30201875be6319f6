#pragma once

#include "host/quit_guard.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zorel::host {

// How the application ends: closing the main window (which the Quit item and its key do as
// well) first runs the guard's before-quit jobs. When every job finished, the application
// exits with status 0; when one reports failures, a dialog names them and the user chooses
// "Quit Anyway" or "Cancel", which keeps the application running.
class QuitSequence : public QObject {
    Q_OBJECT
public:
    using Exit = std::function<void()>;

    // `exit` ends the application; by default it closes the windows and leaves the event
    // loop with status 0.
    QuitSequence(QWidget* window, QuitGuard& guard, Exit exit = {});

    // Starts quitting; does nothing while a quit is already under way.
    void requestQuit();

    // The question shown after failed jobs, while it is open (for tests and automation).
    QMessageBox* openQuestion() const {
        return m_question && m_question->isVisible() ? m_question.data() : nullptr;
    }

signals:
    // The user answered "Cancel": the application keeps running.
    void quitCancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<void> quitAfterJobs();
    QCoro::Task<bool> askToQuitAnyway(const QList<QuitFailure>& failures);

    QPointer<QWidget> m_window;
    QuitGuard& m_guard;
    Exit m_exit;
    QPointer<QMessageBox> m_question;
    bool m_quitting = false;
    bool m_approved = false;
};

} // namespace zorel::host
