/*
 * The guard owns one job list; each registration holds a weak pointer to it and its job's id.
 * Removing or destroying a registration erases that entry, and does nothing once the guard is
 * gone. Ids start at 1, so 0 marks an empty registration.
 */
#include "host/quit_guard.h"

#include <algorithm>
#include <vector>

namespace zorel::host {

struct BeforeQuitRegistration::Jobs {
    struct Entry {
        quint64 id;
        std::shared_ptr<QuitGuard::Job> job;
    };
    std::vector<Entry> entries;
    quint64 nextId = 1;
};

// The source is left empty with id 0, so its destructor removes nothing.
BeforeQuitRegistration::BeforeQuitRegistration(BeforeQuitRegistration&& other) noexcept
    : m_jobs(std::move(other.m_jobs)), m_id(std::exchange(other.m_id, 0)) {}

BeforeQuitRegistration& BeforeQuitRegistration::operator=(BeforeQuitRegistration&& other) noexcept {
    if (this != &other) {
        // The job this registration held is unregistered before it takes over the other's.
        remove();
        m_jobs = std::move(other.m_jobs);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void BeforeQuitRegistration::remove() {
    if (auto jobs = m_jobs.lock())
        std::erase_if(jobs->entries, [this](const Jobs::Entry& entry) { return entry.id == m_id; });
    m_jobs.reset();
    m_id = 0;
}

QuitGuard::QuitGuard() : m_jobs(std::make_shared<BeforeQuitRegistration::Jobs>()) {}

BeforeQuitRegistration QuitGuard::addBeforeQuit(Job job) {
    const quint64 id = m_jobs->nextId++;
    m_jobs->entries.push_back({id, std::make_shared<Job>(std::move(job))});
    return BeforeQuitRegistration(m_jobs, id);
}

QCoro::Task<QList<QuitFailure>> QuitGuard::runBeforeQuit() {
    const auto jobs = m_jobs; // the guard may go while a job runs
    // Ids are taken now, and each is looked up again after every await because removals change the
    // list meanwhile; jobs added during the run are not run.
    std::vector<quint64> ids;
    for (const auto& entry : jobs->entries)
        ids.push_back(entry.id);

    QList<QuitFailure> failures;
    for (const quint64 id : ids) {
        const auto found = std::find_if(jobs->entries.cbegin(), jobs->entries.cend(),
                                        [id](const auto& entry) { return entry.id == id; });
        if (found == jobs->entries.cend())
            continue; // removed while an earlier job ran
        // The shared job is copied so the function stays alive if its registration is removed
        // while it runs.
        const std::shared_ptr<Job> job = found->job;
        auto running = (*job)();
        failures += co_await running;
    }
    co_return failures;
}

} // namespace zorel::host
