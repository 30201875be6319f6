#include "host/quit_sequence.h"

#include "async/detach.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <QCoro/QCoroSignal>

namespace zorel::host {

namespace {

QString failureList(const QList<QuitFailure>& failures) {
    QStringList lines;
    for (const QuitFailure& failure : failures)
        lines << failure.name + QStringLiteral(": ") + failure.error;
    return lines.join(u'\n');
}

} // namespace

QuitSequence::QuitSequence(QWidget* window, QuitGuard& guard, Exit exit)
    : QObject(window), m_window(window), m_guard(guard), m_exit(std::move(exit)) {
    if (!m_exit)
        m_exit = [] { QCoreApplication::quit(); }; // closes the windows, then exits with 0
    window->installEventFilter(this);
}

bool QuitSequence::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close && !m_approved) {
        // The window stays until the before-quit work is done; the sequence ends the
        // application itself.
        event->ignore();
        requestQuit();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QuitSequence::requestQuit() {
    if (m_quitting)
        return;
    m_quitting = true;
    // Started from the event loop, not from inside the close event that asked: the window
    // can only close again (and the application end) once that event has been handled.
    QMetaObject::invokeMethod(
        this,
        [this] { async::detach(quitAfterJobs()); }, // the sequence lives as long as the window
        Qt::QueuedConnection);
}

QCoro::Task<void> QuitSequence::quitAfterJobs() {
    QPointer<QuitSequence> self(this);
    auto running = m_guard.runBeforeQuit();
    const QList<QuitFailure> failures = co_await running;
    if (!self)
        co_return;
    if (!failures.isEmpty()) {
        auto asking = askToQuitAnyway(failures);
        const bool quitAnyway = co_await asking;
        if (!self)
            co_return;
        if (!quitAnyway) {
            m_quitting = false;
            emit quitCancelled();
            co_return;
        }
    }
    m_approved = true;
    m_exit();
}

QCoro::Task<bool> QuitSequence::askToQuitAnyway(const QList<QuitFailure>& failures) {
    auto* box = new QMessageBox(m_window);
    box->setObjectName(QStringLiteral("quit-unsaved-question"));
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setText(failures.size() == 1 ? tr("A note could not be saved.")
                                      : tr("%1 notes could not be saved.").arg(failures.size()));
    box->setInformativeText(failureList(failures) +
                            tr("\n\nIf you quit now, the changes that were not saved are lost."));
    QPushButton* quitAnyway = box->addButton(tr("Quit Anyway"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    m_question = box;

    QPointer<QMessageBox> question(box);
    box->open();
    auto answered = qCoro(box, &QMessageBox::finished);
    co_await answered;
    if (!question)
        co_return false;
    question->deleteLater();
    const bool quit = question->clickedButton() == quitAnyway;
    co_return quit;
}

} // namespace zorel::host
