/*
 * Declares the per-window side of HostServices. The runtime is held through a shared pointer, so
 * the bridges of several windows can work over one path scope, file system, permission set and
 * thread pool. Each bridge keeps its own label, dialog presenter, URL opener and quit guard.
 */
#pragma once

#include "host/host_runtime.h"
#include "host/host_services.h"
#include "host/open_dialog_presenter.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace zorel::host {

// HostServices as one window calls them: each call passes the permission check for the
// window's label, then runs on the host's worker threads (dialogs on the GUI thread).
class HostBridge : public HostServices {
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    HostBridge(std::shared_ptr<HostRuntime> runtime, QString windowLabel,
               std::shared_ptr<OpenDialogPresenter> dialogs, UrlOpener openUrl);

    QCoro::Task<Result<QList<DirectoryEntry>>> listDirectory(QString path) override;
    QCoro::Task<Result<QByteArray>> readTextFile(QString path) override;
    QCoro::Task<Status> writeTextFile(QString path, QByteArray bytes,
                                      WriteOptions options) override;
    QCoro::Task<Result<QByteArray>> readFileBytes(QString path) override;
    QCoro::Task<Status> createDirectory(QString path) override;
    QCoro::Task<Result<QString>> joinPath(QStringList paths) override;
    QCoro::Task<Result<QStringList>> showOpenDialog(DialogOptions options) override;
    QCoro::Task<Status> openUrl(QString url) override;
    QCoro::Task<QList<Result<FileStamp>>> statFiles(QStringList paths) override;
    QCoro::Task<QList<Result<StampedBytes>>> readTextFiles(QStringList paths) override;
    QuitGuard& quitGuard() override { return m_quitGuard; }

private:
    // Checks the named command against the permissions for m_windowLabel and answers a Status, so
    // a refusal carries an error text like any other failed call.
    Status permit(const char* command) const;

    std::shared_ptr<HostRuntime> m_runtime;
    QString m_windowLabel;
    std::shared_ptr<OpenDialogPresenter> m_dialogs;
    // Given at construction, so how a URL is finally opened is decided by whoever builds the
    // bridge.
    UrlOpener m_openUrl;
    // Owned by the bridge and handed out by reference from quitGuard(), so it lives exactly as
    // long as the bridge.
    QuitGuard m_quitGuard;
};

} // namespace zorel::host
