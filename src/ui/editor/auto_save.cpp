#include "ui/editor/auto_save.h"

#include "async/detach.h"
#include "editor/format/markdown_writer.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace zorel::ui {

AutoSave::AutoSave(SaveFunction save, TimerSource& timers, QObject* parent)
    : QObject(parent), m_save(std::move(save)), m_timers(timers) {}

namespace {

// Suspends a flush until the next run of writes ends.
struct NextWritesEnd {
    std::vector<std::coroutine_handle<>>& waiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> flush) { waiting.push_back(flush); }
    void await_resume() const noexcept {}
};

} // namespace

// A flush still waiting finds this object gone and answers at once (with no failures:
// nothing is left that could write them).
AutoSave::~AutoSave() {
    wakeFlushes();
}

void AutoSave::noteChanged(const QString& path, const editor::Node& doc) {
    Note& note = m_notes[path];
    note.latest = doc;
    note.latestVersion = ++m_versions;
    // The save this change starts is the next try of a failed one.
    note.retry.reset();
    note.quiet = m_timers.start(quietMs, [this, path] {
        AutoSave* self = this;
        const QString notePath = path;
        self->m_notes.at(notePath).quiet.reset();
        self->writeSoon(notePath);
    });
    m_saving = true;
    notifyIfChanged();
}

std::optional<editor::Node> AutoSave::unsavedDocument(const QString& path) const {
    const auto found = m_notes.find(path);
    if (found == m_notes.end() || found->second.writtenVersion == found->second.latestVersion)
        return std::nullopt;
    return found->second.latest;
}

bool AutoSave::isWriting(const QString& path, const QString& text) const {
    const auto found = m_notes.find(path);
    return found != m_notes.end() && found->second.writing &&
           found->second.textBeingWritten == text;
}

SaveStatus AutoSave::status() const {
    for (const auto& entry : m_notes) {
        if (entry.second.error)
            return SaveStatus::NotSaved;
    }
    return m_saving ? SaveStatus::Saving : SaveStatus::Saved;
}

QList<SaveFailure> AutoSave::failures() const {
    QList<SaveFailure> failed;
    for (const auto& [path, note] : m_notes) {
        if (note.error)
            failed.append({path, *note.error});
    }
    return failed;
}

QCoro::Task<QList<SaveFailure>> AutoSave::flush() {
    QPointer<AutoSave> self(this);
    QStringList waiting;
    for (const auto& [path, note] : m_notes) {
        if (note.quiet || note.retry || note.error)
            waiting.append(path);
    }
    // Writes may complete at once and forget their note, so the list is taken first.
    for (const QString& path : waiting) {
        const auto found = m_notes.find(path);
        if (found == m_notes.end())
            continue;
        found->second.quiet.reset();
        found->second.retry.reset();
        writeSoon(path);
    }
    while (self && self->anyWriting())
        co_await NextWritesEnd{m_flushesWaiting};
    if (!self)
        co_return QList<SaveFailure>();
    co_return failures();
}

void AutoSave::writeSoon(const QString& path) {
    Note& note = m_notes.at(path);
    if (note.writing) {
        note.writeAgain = true;
        return;
    }
    // It checks after each write that this object still exists.
    async::detach(writeUntilCurrent(path));
}

QCoro::Task<void> AutoSave::writeUntilCurrent(QString path) {
    QPointer<AutoSave> self(this);
    m_notes.at(path).writing = true;
    for (;;) {
        Note& note = m_notes.at(path);
        note.writeAgain = false;
        const quint64 version = note.latestVersion;
        note.textBeingWritten = editor::format::writeMarkdown(*note.latest);
        auto saving = m_save(path, note.textBeingWritten);
        const host::Status result = co_await saving;
        if (!self)
            co_return;
        // A note is never forgotten while it is being written, so it is still there.
        Note& written = m_notes.at(path);
        written.textBeingWritten.clear();
        if (result.ok())
            written.writtenVersion = version;
        recordResult(written, path, result);
        startSettleDelay();
        notifyIfChanged();
        if (!written.writeAgain || written.writtenVersion == written.latestVersion)
            break;
    }
    m_notes.at(path).writing = false;
    forgetIfDone(path);
    wakeFlushes();
}

void AutoSave::recordResult(Note& note, const QString& path, const host::Status& result) {
    if (result.ok()) {
        // Writes of a note complete in order, so this one is newer than any that failed.
        note.error.reset();
        note.retry.reset();
        return;
    }
    note.error = result.error();
    // A waiting change or a queued write tries again anyway.
    if (note.quiet || note.writeAgain)
        return;
    note.retry = m_timers.start(retryMs, [this, path] {
        AutoSave* self = this;
        const QString notePath = path;
        self->m_notes.at(notePath).retry.reset();
        self->writeSoon(notePath);
    });
}

void AutoSave::startSettleDelay() {
    const quint64 id = ++m_settleIds;
    m_settleDelays[id] = m_timers.start(settleMs, [this, id] {
        // Erasing destroys this timer, and with it the captures.
        AutoSave* self = this;
        const quint64 ended = id;
        self->m_settleDelays.erase(ended);
        self->m_saving = false;
        self->notifyIfChanged();
    });
}

void AutoSave::forgetIfDone(const QString& path) {
    const auto found = m_notes.find(path);
    if (found == m_notes.end())
        return;
    const Note& note = found->second;
    if (!note.writing && !note.quiet && !note.retry && !note.error &&
        note.writtenVersion == note.latestVersion)
        m_notes.erase(found);
}

bool AutoSave::anyWriting() const {
    return std::any_of(m_notes.begin(), m_notes.end(),
                       [](const auto& entry) { return entry.second.writing; });
}

void AutoSave::wakeFlushes() {
    for (std::coroutine_handle<> flush : std::exchange(m_flushesWaiting, {}))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [flush] { flush.resume(); }, Qt::QueuedConnection);
}

void AutoSave::notifyIfChanged() {
    const SaveStatus shown = status();
    QList<SaveFailure> failed = failures();
    if (shown == m_shownStatus && failed == m_shownFailures)
        return;
    m_shownStatus = shown;
    m_shownFailures = std::move(failed);
    emit statusChanged();
}

} // namespace zorel::ui
