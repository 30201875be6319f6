#pragma once

#include <functional>
#include <memory>

namespace zorel::ui {

// A started single-shot timer. Destroying it before it fires cancels it.
class StartedTimer {
public:
    virtual ~StartedTimer() = default;
};

// Where the auto-save takes its timers from: Qt's timers in the application, a clock the
// test moves by hand in tests, so that no test waits for real time to pass.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    // Calls `fire` once, `ms` milliseconds from now, unless the timer is destroyed first.
    // `fire` may destroy the timer that called it.
    [[nodiscard]] virtual std::unique_ptr<StartedTimer> start(int ms,
                                                              std::function<void()> fire) = 0;
};

// Timers of the event loop.
class QtTimerSource : public TimerSource {
public:
    std::unique_ptr<StartedTimer> start(int ms, std::function<void()> fire) override;
};

} // namespace zorel::ui
