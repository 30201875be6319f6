/*
 * Opens a vault for the command-line tools with the same host bridge and store the app uses, but
 * with an open panel that picks nothing and a link handler that does nothing. open grants the
 * folder and its subfolders to the runtime and checks that the folder can be listed. It then has
 * the store open it synchronously while a temporary message handler collects the store's log lines
 * in the zorel.ui category, and any collected line counts as a failure. capturedLog is file-wide
 * state shared with that handler and is cleared before each open.
 */
#include "cli_vault.h"

#include "host/permission_set.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

namespace zorel::cli {

namespace {

// The open panel of a command-line run: it is never shown, so it picks nothing.
class NoDialog : public host::OpenDialogPresenter {
public:
    QCoro::Task<QStringList> pick(host::DialogOptions) override { co_return QStringList{}; }
};

// The entries of the store's diagnostic log written while a vault opens.
QStringList capturedLog;

// Messages in other categories still reach stderr, formatted as usual.
void captureStoreLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("zorel.ui"))
        capturedLog << message;
    else
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

CliVault::CliVault(std::shared_ptr<host::HostRuntime> runtime,
                   std::unique_ptr<store::FavoritesStorage> favorites)
    : m_runtime(runtime), m_bridge(runtime, QString::fromLatin1(host::mainWindowLabel),
                                   std::make_shared<NoDialog>(), [](const QUrl&) {}),
      m_store(m_bridge, std::move(favorites)) {}

std::unique_ptr<CliVault> CliVault::open(const QString& folderArgument,
                                         std::unique_ptr<store::FavoritesStorage> favorites,
                                         QString& error) {
    // Makes the argument absolute and normalised, so the granted scope and the vault path name the
    // same folder; for example, "x/../v" resolves to v under the current directory.
    const QString folder = QDir::cleanPath(QFileInfo(folderArgument).absoluteFilePath());
    auto runtime = std::make_shared<host::HostRuntime>();
    runtime->scope.allowFolder(folder, host::Subfolders::Included);
    std::unique_ptr<CliVault> vault(new CliVault(runtime, std::move(favorites)));

    // A folder that cannot be listed is no vault; the store would only log it.
    auto listing = vault->m_bridge.listDirectory(folder);
    const auto listed = QCoro::waitFor(listing);
    if (!listed) {
        error = listed.error();
        return nullptr;
    }

    capturedLog.clear();
    // The handler is swapped only around the opening and restored right after it, so later
    // messages go back to the previous handler.
    const QtMessageHandler previousHandler = qInstallMessageHandler(captureStoreLog);
    auto opening = vault->m_store.setVaultPath(folder);
    QCoro::waitFor(opening);
    qInstallMessageHandler(previousHandler);
    if (!capturedLog.isEmpty()) {
        // Only the first captured line is reported as the error.
        error = capturedLog.first();
        return nullptr;
    }
    return vault;
}

// The names given to QSettings select the settings store from which the favourites are read.
std::unique_ptr<store::FavoritesStorage> applicationFavorites() {
    return std::make_unique<store::SettingsFavoritesStorage>(
        std::make_unique<QSettings>(QStringLiteral("Zorel"), QStringLiteral("ZoRel")));
}

int fail(const QString& message) {
    QTextStream(stderr) << "zorel-cli: " << message << '\n';
    return 1;
}

} // namespace zorel::cli
