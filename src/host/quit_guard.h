#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace zorel::host {

// Something a before-quit job could not finish: what it was (a note's name or path) and
// the error that stopped it.
struct QuitFailure {
    QString name;
    QString error;

    bool operator==(const QuitFailure&) const = default;
};

class QuitGuard;

// Keeps a before-quit job registered until it is destroyed or removed. It may outlive its
// guard; it then does nothing.
class BeforeQuitRegistration {
public:
    BeforeQuitRegistration() = default;
    BeforeQuitRegistration(BeforeQuitRegistration&& other) noexcept;
    BeforeQuitRegistration& operator=(BeforeQuitRegistration&& other) noexcept;
    ~BeforeQuitRegistration() { remove(); }

    void remove();

private:
    friend class QuitGuard;
    struct Jobs;
    BeforeQuitRegistration(std::weak_ptr<Jobs> jobs, quint64 id)
        : m_jobs(std::move(jobs)), m_id(id) {}

    std::weak_ptr<Jobs> m_jobs;
    quint64 m_id = 0;
};

// The work that has to finish before the application quits (pending saves). Quitting runs
// every registered job, one after another, and waits for each; a job answers what it could
// not finish, and the host then asks the user whether to quit anyway.
class QuitGuard {
public:
    using Job = std::function<QCoro::Task<QList<QuitFailure>>()>;

    QuitGuard();

    [[nodiscard]] BeforeQuitRegistration addBeforeQuit(Job job);

    // Runs the jobs registered now (skipping those removed meanwhile) and collects their
    // failures in registration order.
    QCoro::Task<QList<QuitFailure>> runBeforeQuit();

private:
    std::shared_ptr<BeforeQuitRegistration::Jobs> m_jobs;
};

} // namespace zorel::host
