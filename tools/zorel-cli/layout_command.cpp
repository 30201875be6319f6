/*
 * Runs the layout subcommand: it parses the flags, reads graph JSON from standard input and checks
 * it, runs a force simulation for a set number of ticks, then prints each node's final x and y as
 * compact JSON. parseOptions and parseGraph report a failure through the shared problem string,
 * and runLayoutCommand prefixes it and prints it to stderr. The simulation and the output share
 * the GraphRecords object through takeData, so each tick moves the positions that positionsJson
 * later reads from those same records.
 */
#include "layout_command.h"

#include "standard_input.h"
#include "ui/graph/layout/force_simulation.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTextStream>

#include <optional>

namespace zorel::cli {

namespace {

using ui::graph::ForceSimulation;
using ui::graph::GraphInput;
using ui::graph::GraphRecords;
using ui::graph::LayoutSettings;

constexpr int defaultTicks = 300;
// The simulation has long come to rest by then (it cools down within a few hundred ticks).
constexpr int maxTicks = 10000;

// Command-line settings: mini picks LayoutSettings::mini() instead of the full-pane settings.
struct LayoutOptions {
    bool mini = false;
    int ticks = defaultTicks;
};

// Flags may come in any order, and a repeated flag overwrites the earlier value; the first bad
// argument ends parsing with problem set.
std::optional<LayoutOptions> parseOptions(const QStringList& arguments, QString& problem) {
    LayoutOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--mini") {
            options.mini = true;
        } else if (argument == u"--ticks") {
            bool isNumber = false;
            // When --ticks is the last argument, ticks becomes 0 but isNumber stays false, so the
            // check below still rejects it; "--ticks abc" fails the same way.
            options.ticks = i + 1 < arguments.size() ? arguments[i + 1].toInt(&isNumber) : 0;
            if (!isNumber || options.ticks < 0 || options.ticks > maxTicks) {
                problem = QStringLiteral("--ticks needs a whole number from 0 to %1").arg(maxTicks);
                return std::nullopt;
            }
            // Steps past the consumed value so it is not read as another argument.
            ++i;
        } else {
            problem = QStringLiteral("unexpected argument '%1'").arg(argument);
            return std::nullopt;
        }
    }
    return options;
}

// Reads `{"nodes":[{"id","label"}],"links":[{"source","target"}]}`; every link must name
// nodes of the same graph, as the store's graph always does.
std::optional<GraphInput> parseGraph(const QByteArray& json, QString& problem) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        problem = parseError.errorString() + QStringLiteral(" at offset ") +
                  QString::number(parseError.offset);
        return std::nullopt;
    }
    // Both checks sit on one line, so a root that is not an object (an array, say) gets the same
    // missing "nodes" message.
    const QJsonObject root = document.object();
    if (!document.isObject() || !root.value(u"nodes").isArray()) {
        problem = QStringLiteral("expected an object with a \"nodes\" array");
        return std::nullopt;
    }
    const QJsonValue links = root.value(u"links");
    // "links" may be left out: toArray() on an undefined value gives an empty array, so the graph
    // then has no links.
    if (!links.isUndefined() && !links.isArray()) {
        problem = QStringLiteral("\"links\" must be an array");
        return std::nullopt;
    }

    GraphInput graph;
    QSet<QString> ids;
    for (const QJsonValue& node : root.value(u"nodes").toArray()) {
        const QJsonValue id = node.toObject().value(u"id");
        const QJsonValue label = node.toObject().value(u"label");
        // A missing label passes this check, and toString() then stores an empty label.
        if (!id.isString() || !(label.isUndefined() || label.isString())) {
            problem = QStringLiteral("every node needs a string \"id\" (and a string \"label\")");
            return std::nullopt;
        }
        // Links refer to nodes by id, so a repeated id is rejected rather than kept twice.
        if (ids.contains(id.toString())) {
            problem = QStringLiteral("the node id \"%1\" appears twice").arg(id.toString());
            return std::nullopt;
        }
        graph.nodes.append({id.toString(), label.toString()});
        ids.insert(id.toString());
    }
    // Links are checked only after every node is read, so a link may name a node listed anywhere
    // in "nodes"; links that repeat or point a node at itself are not rejected.
    for (const QJsonValue& link : links.toArray()) {
        const QJsonValue source = link.toObject().value(u"source");
        const QJsonValue target = link.toObject().value(u"target");
        if (!source.isString() || !target.isString()) {
            problem = QStringLiteral("every link needs a string \"source\" and \"target\"");
            return std::nullopt;
        }
        for (const QJsonValue& end : {source, target}) {
            if (!ids.contains(end.toString())) {
                problem =
                    QStringLiteral("a link names the unknown node \"%1\"").arg(end.toString());
                return std::nullopt;
            }
        }
        graph.links.append({source.toString(), target.toString()});
    }
    return graph;
}

// Writes nodes in record index order, from 0 to nodeCount() - 1.
QByteArray positionsJson(const GraphRecords& records) {
    QJsonArray nodes;
    for (int i = 0; i < records.nodeCount(); ++i) {
        nodes.append(QJsonObject{{QStringLiteral("id"), records.id(i)},
                                 {QStringLiteral("x"), records.x[i]},
                                 {QStringLiteral("y"), records.y[i]}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("nodes"), nodes}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int runLayoutCommand(const QStringList& arguments) {
    QTextStream err(stderr);
    QString problem;
    const std::optional<LayoutOptions> options = parseOptions(arguments, problem);
    if (!options) {
        err << "zorel-cli layout: " << problem
            << "\nUsage: zorel-cli layout [--mini] [--ticks N]\n";
        // Exit status 2 means bad usage; 1 means the input or output failed.
        return 2;
    }
    const std::optional<QByteArray> input = readStandardInput(problem);
    if (!input) {
        err << "zorel-cli layout: cannot read standard input: " << problem << '\n';
        return 1;
    }
    const std::optional<GraphInput> graph = parseGraph(*input, problem);
    if (!graph) {
        err << "zorel-cli layout: invalid graph JSON: " << problem << '\n';
        return 1;
    }

    auto records = std::make_shared<GraphRecords>(*graph);
    ForceSimulation simulation(options->mini ? LayoutSettings::mini() : LayoutSettings::fullPane());
    simulation.takeData(records);
    // With --ticks 0 the loop does not run, and the printed positions are whatever takeData set.
    for (int tick = 0; tick < options->ticks; ++tick)
        simulation.tick();

    QFile output;
    // Failing to open stdout returns 1 without a message.
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 1;
    output.write(positionsJson(*records) + '\n');
    return 0;
}

} // namespace zorel::cli
