#pragma once

#include "store/state_container.h"
#include "ui/common/transition.h"
#include "ui/palette/search/palette_search_index.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QLineEdit;

namespace zorel::store {
class VaultStore;
struct FileEntry;
} // namespace zorel::store

namespace zorel::ui::palette {

class PaletteBoxEffect;
class PaletteKeys;
class PaletteResultList;

// The command palette over the whole workspace: a search field and the ranked notes and
// commands below it, run from the keyboard or the pointer. Cmd+K (Control+K elsewhere) and
// the dock's search button toggle it; "n" and "g" run its commands while it is not shown.
class CommandPalette : public QWidget {
    Q_OBJECT
public:
    enum class State { Hidden, Opening, Shown, Closing };
    static constexpr int openingMs = 200;
    static constexpr int closingMs = 100;
    static constexpr int searchThrottleMs = 100;
    static constexpr int heightChangeMs = 100;

    CommandPalette(store::VaultStore& store, QWidget* parent);
    ~CommandPalette() override;

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Opening || m_state == State::Shown; }

    // Opens when hidden or closing, closes when opening or shown.
    void toggle();
    void open();
    void close();

    // Moves the active row; chooses it (runs its entry, then closes).
    void activateAbove();
    void activateBelow();
    void chooseActive();
    void chooseRow(int row);

    // Runs the entry whose single-key shortcut is `key` ("n", "g"); false when none has it.
    bool runShortcut(const QString& key);

    QLineEdit* searchField() const { return m_search; }
    PaletteResultList* resultList() const { return m_results; }
    QWidget* box() const { return m_box; }
    const QList<PaletteEntry>& entries() const { return m_index.entries(); }
    // The entry of a result row, or nullptr for a header or no row.
    const PaletteEntry* entryAt(int row) const;

    // For tests and for the user who is faster than the clocks: runs a pending search now,
    // and ends the running opening, closing and height animations.
    void flushSearch();
    void finishAnimations();

signals:
    void stateChanged(State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBox();
    void rebuildEntries(const QList<store::FileEntry>& notes);
    void onQueryEdited();
    void showRowsForQuery();
    void setState(State state);
    void animateTo(qreal progress, int durationMs, const QEasingCurve& easing);
    void applyProgress(qreal progress);
    void placeBox(Transition heightChange);
    int boxHeightFor(int resultsHeight) const;
    void setBoxHeight(int height);

    store::VaultStore& m_store;
    store::Subscription m_subscription;
    PaletteSearchIndex m_index;
    State m_state = State::Hidden;
    QPointer<QWidget> m_focusBeforeOpening;

    QWidget* m_box = nullptr;
    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    PaletteResultList* m_results = nullptr;
    PaletteBoxEffect* m_effect = nullptr;
    PaletteKeys* m_keys = nullptr;

    QTimer m_throttle;
    bool m_queryPending = false;
    QString m_rowsQuery;            // the query the rows on screen answer
    QVariantAnimation m_transition; // 0 hidden, 1 shown
    qreal m_progress = 0;
    QVariantAnimation m_heightChange;
    int m_boxHeight = 0;
};

} // namespace zorel::ui::palette
