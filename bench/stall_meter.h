#pragma once

// How long the interface thread keeps its event loop from running: a precise timer asks
// for a beat every millisecond, and each beat notes how late it came. Shared by the
// benchmarks that watch the interface while something else works.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace zorel::bench {

class StallMeter {
public:
    // `onBeat` runs at every beat, recorded or not.
    explicit StallMeter(std::function<void()> onBeat = {}) : m_onBeat(std::move(onBeat)) {
        m_clock.start();
        m_last = m_clock.nsecsElapsed();
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(1);
        QObject::connect(&m_beat, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_recording)
                m_stalls.push_back(double(now - m_last) / 1e6 - 1);
            m_last = now;
            if (m_onBeat)
                m_onBeat();
        });
        m_beat.start();
    }

    // Records from now on; the time since the last beat does not count.
    void record() {
        m_last = m_clock.nsecsElapsed();
        m_recording = true;
    }
    void pause() { m_recording = false; }

    const QElapsedTimer& clock() const { return m_clock; }

    // The recorded stalls in milliseconds, shortest first.
    std::vector<double> sortedStalls() const {
        std::vector<double> stalls = m_stalls;
        std::sort(stalls.begin(), stalls.end());
        return stalls;
    }

private:
    std::function<void()> m_onBeat;
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_last = 0;
    bool m_recording = false;
    std::vector<double> m_stalls;
};

// The stall at the fraction `p` of the sorted stalls (0.99: the 99th percentile).
inline double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0
                          : sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))];
}

} // namespace zorel::bench
