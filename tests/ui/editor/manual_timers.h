#pragma once

#include "ui/editor/timer_source.h"

#include <QtGlobal>

#include <map>
#include <memory>
#include <utility>

namespace zorel::testing {

// Timers on a clock that only the test moves: `advance` fires every timer that comes due,
// in the order of their times, as the real ones would.
class ManualTimers : public ui::TimerSource {
public:
    std::unique_ptr<ui::StartedTimer> start(int ms, std::function<void()> fire) override {
        const Key key{m_now + ms, ++m_started};
        m_queue->emplace(key, std::move(fire));
        return std::make_unique<Started>(m_queue, key);
    }

    void advance(qint64 ms) {
        const qint64 until = m_now + ms;
        while (!m_queue->empty() && m_queue->begin()->first.first <= until) {
            auto due = m_queue->begin();
            m_now = due->first.first;
            std::function<void()> fire = std::move(due->second);
            m_queue->erase(due);
            fire();
        }
        m_now = until;
    }

    qint64 now() const { return m_now; }
    int waiting() const { return int(m_queue->size()); }

private:
    using Key = std::pair<qint64, quint64>; // due time, then start order
    using Queue = std::map<Key, std::function<void()>>;

    class Started : public ui::StartedTimer {
    public:
        Started(std::weak_ptr<Queue> queue, Key key) : m_queue(std::move(queue)), m_key(key) {}
        ~Started() override {
            if (auto queue = m_queue.lock())
                queue->erase(m_key);
        }

    private:
        std::weak_ptr<Queue> m_queue;
        Key m_key;
    };

    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    qint64 m_now = 0;
    quint64 m_started = 0;
};

} // namespace zorel::testing
