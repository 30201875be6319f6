#include "host/host_bridge.h"

#include "host/path_join.h"
#include "host/url_scope.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>

namespace zorel::host {

HostBridge::HostBridge(std::shared_ptr<HostRuntime> runtime, QString windowLabel,
                       std::shared_ptr<OpenDialogPresenter> dialogs, UrlOpener openUrl)
    : m_runtime(std::move(runtime)), m_windowLabel(std::move(windowLabel)),
      m_dialogs(std::move(dialogs)), m_openUrl(std::move(openUrl)) {}

Status HostBridge::permit(const char* command) const {
    return m_runtime->permissions.check(QString::fromLatin1(command), m_windowLabel);
}

// Each worker call and the dialog's task are bound to a named local before they are
// awaited: GCC 12 may destroy temporaries of a co_await full-expression twice
// (async/detach.h).

QCoro::Task<Result<QList<DirectoryEntry>>> HostBridge::listDirectory(QString path) {
    if (Status allowed = permit(commands::listDirectory); !allowed)
        co_return Error{allowed.error()};
    auto runtime = m_runtime; // keeps the file operations alive while the worker runs
    auto reply = QtConcurrent::run(&runtime->workers, [runtime, path] {
        return runtime->files.listDirectory(path);
    });
    co_return co_await reply;
}

QCoro::Task<Result<QByteArray>> HostBridge::readTextFile(QString path) {
    if (Status allowed = permit(commands::readTextFile); !allowed)
        co_return Error{allowed.error()};
    auto runtime = m_runtime;
    auto reply = QtConcurrent::run(&runtime->workers, [runtime, path] {
        return runtime->files.readFile(path);
    });
    co_return co_await reply;
}

QCoro::Task<Status> HostBridge::writeTextFile(QString path, QByteArray bytes,
                                              WriteOptions options) {
    if (Status allowed = permit(commands::writeTextFile); !allowed)
        co_return allowed;
    auto runtime = m_runtime;
    auto reply = QtConcurrent::run(&runtime->workers, [runtime, path, bytes, options] {
        return runtime->files.writeTextFile(path, bytes, options);
    });
    co_return co_await reply;
}

QCoro::Task<Result<QByteArray>> HostBridge::readFileBytes(QString path) {
    if (Status allowed = permit(commands::readFileBytes); !allowed)
        co_return Error{allowed.error()};
    auto runtime = m_runtime;
    auto reply = QtConcurrent::run(&runtime->workers, [runtime, path] {
        return runtime->files.readFile(path);
    });
    co_return co_await reply;
}

QCoro::Task<Status> HostBridge::createDirectory(QString path) {
    if (Status allowed = permit(commands::createDirectory); !allowed)
        co_return allowed;
    auto runtime = m_runtime;
    auto reply = QtConcurrent::run(&runtime->workers, [runtime, path] {
        return runtime->files.createDirectory(path);
    });
    co_return co_await reply;
}

QCoro::Task<Result<QString>> HostBridge::joinPath(QStringList paths) {
    if (Status allowed = permit(commands::joinPath); !allowed)
        co_return Error{allowed.error()};
    // Pure string work: answered at once, without a trip to a worker thread.
    co_return host::joinPath(paths);
}

QCoro::Task<Result<QStringList>> HostBridge::showOpenDialog(DialogOptions options) {
    if (Status allowed = permit(commands::showOpenDialog); !allowed)
        co_return Error{allowed.error()};
    auto runtime = m_runtime;
    auto picking = m_dialogs->pick(options);
    const QStringList picked = co_await picking;
    for (const QString& path : picked) {
        if (options.directory)
            runtime->scope.allowFolder(path, options.recursive ? Subfolders::Included
                                                               : Subfolders::Excluded);
        else
            runtime->scope.allowFile(path);
        if (options.directory && options.recursive) {
            // A folder opened with its whole tree is a vault: what saves interrupted in an
            // earlier run left in it goes, in the background. A minute's grace spares the
            // saves that another running copy of the application is making right now.
            runtime->workers.start([runtime, path] {
                runtime->files.removeStaleTemporaryFiles(path, std::chrono::minutes(1));
            });
        }
    }
    co_return picked;
}

QCoro::Task<Status> HostBridge::openUrl(QString url) {
    if (Status allowed = permit(commands::openUrl); !allowed)
        co_return allowed;
    if (Status inScope = checkUrlScope(url); !inScope)
        co_return inScope;
    m_openUrl(QUrl(url));
    co_return Done{};
}

// A batch is split into one run of consecutive paths per worker thread (consecutive notes
// mostly share their folder, whose scope resolution each run does once).
namespace {
QList<QStringList> splitForWorkers(const QStringList& paths, const QThreadPool& workers) {
    const qsizetype runs = std::clamp<qsizetype>(workers.maxThreadCount(), 1, paths.size());
    QList<QStringList> split;
    for (qsizetype run = 0; run < runs; ++run) {
        const qsizetype begin = paths.size() * run / runs;
        const qsizetype end = paths.size() * (run + 1) / runs;
        split << paths.mid(begin, end - begin);
    }
    return split;
}

// Starts one worker call per run and returns their results joined in the order of the
// paths. One QtConcurrent::run per run, not QtConcurrent::mapped: the map engine lives in
// a library of its own, which every program linking the host (the command-line tool among
// them) would then load at start.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work, const QStringList&>>
inWorkerRuns(std::shared_ptr<HostRuntime> runtime, QStringList paths, Work work) {
    using Results = std::invoke_result_t<Work, const QStringList&>;
    QList<QFuture<Results>> runs;
    for (const QStringList& run : splitForWorkers(paths, runtime->workers))
        runs << QtConcurrent::run(&runtime->workers, work, run);
    Results all;
    for (QFuture<Results>& run : runs) {
        Results part = co_await run;
        all += part;
    }
    co_return all;
}
} // namespace

QCoro::Task<QList<Result<FileStamp>>> HostBridge::statFiles(QStringList paths) {
    if (Status allowed = permit(commands::statFiles); !allowed)
        co_return QList<Result<FileStamp>>(paths.size(), Error{allowed.error()});
    if (paths.isEmpty())
        co_return QList<Result<FileStamp>>{};
    auto runtime = m_runtime;
    auto stamps = inWorkerRuns(runtime, paths, [runtime](const QStringList& run) {
        return runtime->files.statFiles(run);
    });
    co_return co_await stamps;
}

QCoro::Task<QList<Result<StampedBytes>>> HostBridge::readTextFiles(QStringList paths) {
    if (Status allowed = permit(commands::readTextFiles); !allowed)
        co_return QList<Result<StampedBytes>>(paths.size(), Error{allowed.error()});
    if (paths.isEmpty())
        co_return QList<Result<StampedBytes>>{};
    auto runtime = m_runtime;
    auto reads = inWorkerRuns(runtime, paths, [runtime](const QStringList& run) {
        return runtime->files.readStampedFiles(run);
    });
    co_return co_await reads;
}

} // namespace zorel::host
