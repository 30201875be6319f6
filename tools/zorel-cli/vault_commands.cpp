/*
 * Implements the links and vault subcommands. runLinks decodes a note from standard input and
 * prints its wiki-link targets one per line. runVault opens a directory as a vault and prints
 * either its file tree or its link graph as JSON assembled from the store's state. Both report
 * usage and open errors through fail and print UTF-8 through a QTextStream.
 */
#include "vault_commands.h"

#include "cli_vault.h"
#include "standard_input.h"

#include "store/note_text.h"
#include "store/wiki_links.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace zorel::cli {

namespace {

using store::FileEntry;

// JSON texts written by hand, so that object members keep the store's field order.
QString jsonString(const QString& text) {
    // Wraps the text in a one-element array so QJsonDocument does the escaping, then slices off
    // the brackets: for a"b the array is ["a\"b"], which leaves "a\"b" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

QString jsonBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Appends to one text, so that a deep tree costs its size, not its size times its depth.
void appendTreeJson(const QList<FileEntry>& entries, QString& out) {
    out += u'[';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FileEntry& entry = entries[i];
        if (i > 0)
            out += u',';
        out += QStringLiteral("{\"name\":") + jsonString(entry.name) +
               QStringLiteral(",\"path\":") + jsonString(entry.path) +
               QStringLiteral(",\"is_dir\":") + jsonBool(entry.is_dir);
        // Folders carry their children recursively, and files carry isFavorite instead, so no
        // object has both fields.
        if (entry.is_dir) {
            out += QStringLiteral(",\"children\":");
            appendTreeJson(entry.children, out);
        } else {
            out += QStringLiteral(",\"isFavorite\":") + jsonBool(entry.isFavorite);
        }
        out += u'}';
    }
    out += u']';
}

QString treeJson(const QList<FileEntry>& entries) {
    QString out;
    appendTreeJson(entries, out);
    return out;
}

// Builds the same nodes-with-id-and-label and links-with-source-and-target shape that the layout
// command reads, in the store's order.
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
    QString problem;
    const std::optional<QByteArray> input = readStandardInput(problem);
    if (!input)
        return fail(QStringLiteral("cannot read stdin: ") + problem);
    const QString text = store::decodeNoteText(*input);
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
    // Only tree or graph pass the check above, so false here means tree.
    const bool wantsGraph = arguments[0] == u"graph";
    QString error;
    // The real favourites are passed here, while the palette command passes none; the tree output
    // prints each file's isFavorite.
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
