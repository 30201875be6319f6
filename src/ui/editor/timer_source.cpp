/*
 * Qt-backed timers: each start wraps a single-shot precise QTimer that the returned object owns,
 * and a shared flag tells the destructor whether it runs inside the timeout.
 */
#include "ui/editor/timer_source.h"

#include <QTimer>

namespace zorel::ui {

namespace {

class QtTimer : public StartedTimer {
public:
    QtTimer(int ms, std::function<void()> fire) : m_timer(new QTimer) {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer,
                         [fire = std::move(fire), firing = m_firing] {
                             *firing = true;
                             fire();
                             *firing = false;
                         });
        m_timer->start(ms);
    }

    ~QtTimer() override {
        m_timer->stop();
        // Destroyed from its own timeout: the QTimer is still emitting, so it goes later.
        if (*m_firing)
            m_timer->deleteLater();
        else
            delete m_timer;
    }

private:
    std::shared_ptr<bool> m_firing = std::make_shared<bool>(false);
    QTimer* m_timer;
};

} // namespace

std::unique_ptr<StartedTimer> QtTimerSource::start(int ms, std::function<void()> fire) {
    return std::make_unique<QtTimer>(ms, std::move(fire));
}

} // namespace zorel::ui
