#include "vault_commands.h"

#include "cli_vault.h"

#include "store/note_text.h"
#include "store/wiki_links.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace zorel::cli {

namespace {

using store::FileEntry;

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
    QString error;
    const auto vault = CliVault::open(arguments[1], applicationFavorites(), error);
    if (!vault)
        return fail(error);

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    out << (wantsGraph ? graphJson(vault->state().graphData) : treeJson(vault->state().files))
        << '\n';
    return 0;
}

} // namespace zorel::cli
