#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

namespace zorel::ui {

// Eases a hover intensity per key (0 at rest, 1 under the pointer) for painted items that
// have no widget of their own. Only the keys in transit cost anything; `changed` asks for a
// repaint while one is.
class HoverFader : public QObject {
    Q_OBJECT
public:
    HoverFader(int durationMs, QObject* parent);

    void setHovered(const QString& key); // empty: nothing hovered
    qreal intensity(const QString& key) const { return m_levels.value(key, 0.0); }
    void clear();

signals:
    void changed();

private:
    void step();

    int m_durationMs;
    QString m_hovered;
    QHash<QString, qreal> m_levels;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace zorel::ui
