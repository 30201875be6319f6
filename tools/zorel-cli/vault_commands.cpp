#include "vault_commands.h"

#include "store/favorites_storage.h"
#include "store/note_text.h"
#include "store/vault_store.h"
#include "store/wiki_links.h"

#include "host/host_bridge.h"
#include "host/permission_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace zorel::cli {

namespace {

using store::FileEntry;

// The open panel of a command-line run: it is never shown, so it picks nothing.
class NoDialog : public host::OpenDialogPresenter {
public:
    QCoro::Task<QStringList> pick(host::DialogOptions) override { co_return QStringList{}; }
};

// The application's own favourites, so that the tree shows the stars the user set.
std::unique_ptr<store::FavoritesStorage> applicationFavorites() {
    return std::make_unique<store::SettingsFavoritesStorage>(
        std::make_unique<QSettings>(QStringLiteral("Zorel"), QStringLiteral("ZoRel")));
}

int fail(const QString& message) {
    QTextStream(stderr) << "zorel-cli: " << message << '\n';
    return 1;
}

// JSON texts written by hand, so that object members keep the store's field order.
QString jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

QString jsonBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString treeJson(const QList<FileEntry>& entries) {
    QStringList items;
    for (const FileEntry& entry : entries) {
        QString item =
            QStringLiteral("{\"name\":%1,\"path\":%2,\"is_dir\":%3")
                .arg(jsonString(entry.name), jsonString(entry.path), jsonBool(entry.is_dir));
        if (entry.is_dir)
            item += QStringLiteral(",\"children\":") + treeJson(entry.children);
        else
            item += QStringLiteral(",\"isFavorite\":") + jsonBool(entry.isFavorite);
        items << item + u'}';
    }
    return u'[' + items.join(u',') + u']';
}

QString graphJson(const store::GraphData& graph) {
    QStringList nodes;
    for (const store::GraphNode& node : graph.nodes)
        nodes << QStringLiteral("{\"id\":%1,\"label\":%2}")
                     .arg(jsonString(node.id), jsonString(node.label));
    QStringList links;
    for (const store::GraphLink& link : graph.links)
        links << QStringLiteral("{\"source\":%1,\"target\":%2}")
                     .arg(jsonString(link.source), jsonString(link.target));
    return QStringLiteral("{\"nodes\":[%1],\"links\":[%2]}")
        .arg(nodes.join(u','), links.join(u','));
}

// The entries of the store's diagnostic log written during a run.
QStringList capturedLog;

void captureStoreLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("zorel.ui"))
        capturedLog << message;
    else
        QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

} // namespace

int runLinks(const QStringList& arguments) {
    if (!arguments.isEmpty())
        return fail(QStringLiteral("links takes no arguments; it reads the note on stdin"));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read stdin"));
    const QString text = store::decodeNoteText(input.readAll());
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& target : store::extractWikiLinkTargets(text))
        out << target << '\n';
    return 0;
}

int runVault(const QStringList& arguments) {
    const QString usage = QStringLiteral("usage: zorel-cli vault tree|graph DIR");
    if (arguments.size() != 2 || (arguments[0] != u"tree" && arguments[0] != u"graph"))
        return fail(usage);
    const bool wantsGraph = arguments[0] == u"graph";
    const QString folder = QDir::cleanPath(QFileInfo(arguments[1]).absoluteFilePath());

    auto runtime = std::make_shared<host::HostRuntime>();
    runtime->scope.allowFolder(folder, true); // as the open panel grants a picked vault
    host::HostBridge bridge(runtime, QString::fromLatin1(host::mainWindowLabel),
                            std::make_shared<NoDialog>(), [](const QUrl&) {});

    // A folder that cannot be listed is no vault; the store would only log it.
    auto listing = bridge.listDirectory(folder);
    const auto listed = QCoro::waitFor(listing);
    if (!listed)
        return fail(listed.error());

    capturedLog.clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(captureStoreLog);
    store::VaultStore vault(bridge, applicationFavorites());
    auto opening = vault.setVaultPath(folder);
    QCoro::waitFor(opening);
    qInstallMessageHandler(previousHandler);
    if (!capturedLog.isEmpty())
        return fail(capturedLog.first());

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << (wantsGraph ? graphJson(vault.state().graphData) : treeJson(vault.state().files))
        << '\n';
    return 0;
}

} // namespace zorel::cli
