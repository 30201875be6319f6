#pragma once

#include "host/result.h"
#include "ui/editor/auto_save.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <coroutine>
#include <utility>
#include <vector>

namespace zorel::testing {

// Where a test's auto-save writes: records every write, fails the paths it is told to,
// and holds writes until the test lets them finish.
class FakeDisk {
public:
    struct Write {
        QString path;
        QString text;
        bool operator==(const Write&) const = default;
    };

    QList<Write> writes;
    QSet<QString> failing; // writes to these fail with "disk full: " and the path
    bool holding = false;  // writes started while set wait for `release`
    QHash<QString, QString> files;

    FakeDisk() = default;
    FakeDisk(const FakeDisk&) = delete;
    FakeDisk& operator=(const FakeDisk&) = delete;
    // Held writes finish, so that no coroutine is left suspended.
    ~FakeDisk() {
        while (!m_held.empty())
            releaseOne();
    }

    ui::SaveFunction function() {
        return
            [this](QString path, QString text) { return write(std::move(path), std::move(text)); };
    }

    int held() const { return int(m_held.size()); }
    // Lets the oldest held write finish.
    void releaseOne() {
        auto waiting = m_held.front();
        m_held.erase(m_held.begin());
        waiting.resume();
    }

private:
    struct Hold {
        FakeDisk& disk;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { disk.m_held.push_back(waiting); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<host::Status> write(QString path, QString text) {
        writes.append({path, text});
        if (holding)
            co_await Hold{*this};
        if (failing.contains(path))
            co_return host::Error{QStringLiteral("disk full: ") + path};
        files.insert(path, text);
        co_return host::Done{};
    }

    std::vector<std::coroutine_handle<>> m_held;
};

} // namespace zorel::testing
