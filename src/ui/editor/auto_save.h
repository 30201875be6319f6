#pragma once

#include "editor/model/node.h"
#include "host/result.h"
#include "ui/editor/timer_source.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zorel::ui {

// Writes a note's text to its path; answers whether the write succeeded.
using SaveFunction = std::function<QCoro::Task<host::Status>(QString path, QString text)>;

enum class SaveStatus { Saved, Saving, NotSaved };

// A note whose newest text could not be written, and the error of the last attempt.
struct SaveFailure {
    QString path;
    QString error;

    bool operator==(const SaveFailure&) const = default;
};

// Saves notes as they are edited, whichever editor made the change and whether or not it
// still exists. A change starts a quiet period; each further change of that note restarts
// it, and when it ends the note's document as of its last change is written to markdown
// and handed to the save function: one write per burst of typing. The document is kept as
// it was (documents are immutable) and written to text only then, so a keystroke never
// pays for writing a long note.
//
// Writes of one note never overlap: a save that comes due while the note is being written
// waits for that write and then writes the newest text, so an older text can never land on
// disk after a newer one. A failed write is tried again every few seconds, and at once on
// the note's next change, until one succeeds.
//
// The status reads "Saving…" from a change until a settle delay after a write completes;
// those delays are never cancelled, so the status can return to "Saved" while a newer save
// is still waiting for its quiet period. A note whose newest text failed to be written
// shows "Not saved" until a later write of it succeeds.
class AutoSave : public QObject {
    Q_OBJECT
public:
    static constexpr int quietMs = 400;
    static constexpr int settleMs = 600;
    static constexpr int retryMs = 5000;

    AutoSave(SaveFunction save, TimerSource& timers, QObject* parent = nullptr);
    ~AutoSave() override;

    // The document of the note at `path` has changed to `doc`.
    void noteChanged(const QString& path, const editor::Node& doc);

    // The note's document as last changed while that is not known to be on disk: its save
    // is waiting, under way or failed. An editor opened on the note starts from it, since
    // the store's text lacks it until the write completes.
    std::optional<editor::Node> unsavedDocument(const QString& path) const;

    // Whether the note is being written with exactly this text. The store takes the text of
    // a completed write as the note's text; that update is this auto-save's own doing, not
    // a change from outside.
    bool isWriting(const QString& path, const QString& text) const;

    SaveStatus status() const;
    // Notes whose newest text is not written, in path order.
    QList<SaveFailure> failures() const;

    // Writes every note that waits for its quiet period or for another try, now, and
    // completes when no write is under way any more; answers the notes still not written.
    QCoro::Task<QList<SaveFailure>> flush();

signals:
    void statusChanged();

private:
    struct Note {
        std::optional<editor::Node> latest;
        quint64 latestVersion = 0;
        quint64 writtenVersion = 0;
        std::unique_ptr<StartedTimer> quiet;
        std::unique_ptr<StartedTimer> retry;
        bool writing = false;
        bool writeAgain = false;
        QString textBeingWritten;
        std::optional<QString> error;
    };

    void writeSoon(const QString& path);
    QCoro::Task<void> writeUntilCurrent(QString path);
    void recordResult(Note& note, const QString& path, const host::Status& result);
    void startSettleDelay();
    void forgetIfDone(const QString& path);
    bool anyWriting() const;
    // Lets the flushes that wait for writes look again, from the event loop: they may end
    // the application, which must not happen inside a write.
    void wakeFlushes();
    // Tells the listeners when the status or the failures differ from what they last saw.
    void notifyIfChanged();

    SaveFunction m_save;
    TimerSource& m_timers;
    std::map<QString, Note> m_notes;
    quint64 m_versions = 0;
    bool m_saving = false;
    quint64 m_settleIds = 0;
    std::map<quint64, std::unique_ptr<StartedTimer>> m_settleDelays;
    std::vector<std::coroutine_handle<>> m_flushesWaiting;
    SaveStatus m_shownStatus = SaveStatus::Saved;
    QList<SaveFailure> m_shownFailures;
};

} // namespace zorel::ui
