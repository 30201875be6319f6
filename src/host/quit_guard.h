#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

// Header-only: the interface layers see the host only through its headers.

struct BeforeQuitRegistration::Jobs {
    struct Entry {
        quint64 id;
        std::shared_ptr<QuitGuard::Job> job;
    };
    std::vector<Entry> entries;
    quint64 nextId = 1;
};

inline BeforeQuitRegistration::BeforeQuitRegistration(BeforeQuitRegistration&& other) noexcept
    : m_jobs(std::move(other.m_jobs)), m_id(std::exchange(other.m_id, 0)) {}

inline BeforeQuitRegistration&
BeforeQuitRegistration::operator=(BeforeQuitRegistration&& other) noexcept {
    if (this != &other) {
        remove();
        m_jobs = std::move(other.m_jobs);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

inline void BeforeQuitRegistration::remove() {
    if (auto jobs = m_jobs.lock())
        std::erase_if(jobs->entries, [this](const Jobs::Entry& entry) { return entry.id == m_id; });
    m_jobs.reset();
    m_id = 0;
}

inline QuitGuard::QuitGuard() : m_jobs(std::make_shared<BeforeQuitRegistration::Jobs>()) {}

inline BeforeQuitRegistration QuitGuard::addBeforeQuit(Job job) {
    const quint64 id = m_jobs->nextId++;
    m_jobs->entries.push_back({id, std::make_shared<Job>(std::move(job))});
    return BeforeQuitRegistration(m_jobs, id);
}

inline QCoro::Task<QList<QuitFailure>> QuitGuard::runBeforeQuit() {
    const auto jobs = m_jobs; // the guard may go while a job runs
    std::vector<quint64> ids;
    for (const auto& entry : jobs->entries)
        ids.push_back(entry.id);

    QList<QuitFailure> failures;
    for (const quint64 id : ids) {
        const auto found = std::find_if(jobs->entries.cbegin(), jobs->entries.cend(),
                                        [id](const auto& entry) { return entry.id == id; });
        if (found == jobs->entries.cend())
            continue; // removed while an earlier job ran
        const std::shared_ptr<Job> job = found->job;
        auto running = (*job)();
        failures += co_await running;
    }
    co_return failures;
}

} // namespace zorel::host
