#include "palette_command.h"

#include "host/app_identity.h"
#include "host/host_bridge.h"
#include "store/favorites_storage.h"
#include "store/vault_store.h"
#include "ui/palette/search/palette_entries.h"
#include "ui/palette/search/palette_search_index.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace zorel::cli {

namespace {

// The open panel of a command-line run: it is never shown, so it picks nothing.
class NoDialog : public host::OpenDialogPresenter {
public:
    QCoro::Task<QStringList> pick(host::DialogOptions) override { co_return QStringList{}; }
};

// Favourites only mark tree rows; the palette's list does not depend on them, so the run
// neither reads nor writes the user's own.
class NoFavorites : public store::FavoritesStorage {
public:
    std::optional<QString> read() const override { return std::nullopt; }
    void write(const QString&) override {}
};

int fail(const QString& message) {
    QTextStream(stderr) << "zorel-cli: " << message << '\n';
    return 1;
}

} // namespace

int runPaletteCommand(const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: zorel-cli palette DIR QUERY"));
    const QString folder = QDir::cleanPath(QFileInfo(arguments[0]).absoluteFilePath());

    auto runtime = std::make_shared<host::HostRuntime>();
    runtime->scope.allowFolder(folder, true); // as the open panel grants a picked vault
    host::HostBridge bridge(runtime, QString::fromLatin1(host::mainWindowLabel),
                            std::make_shared<NoDialog>(), [](const QUrl&) {});
    // A folder that cannot be listed is no vault; the store would only log it.
    auto listing = bridge.listDirectory(folder);
    const auto listed = QCoro::waitFor(listing);
    if (!listed)
        return fail(listed.error());

    store::VaultStore vault(bridge, std::make_unique<NoFavorites>());
    auto opening = vault.setVaultPath(folder);
    QCoro::waitFor(opening);

    QList<ui::palette::PaletteNote> notes;
    for (const store::FileEntry& note : vault.state().allFiles)
        notes.append({note.name, note.path});
    const ui::palette::PaletteSearchIndex index(ui::palette::paletteEntryList(notes));

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const ui::palette::PaletteRow& row : index.rows(arguments[1])) {
        if (row.isHeader)
            out << '[' << row.section << "]\n";
        else
            out << index.entries()[row.entry].id << '\n';
    }
    return 0;
}

} // namespace zorel::cli
