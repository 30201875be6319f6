/*
 * Builds the flat node arrays from graph input: ids and labels in input order, every layout value
 * NaN, and links resolved from ids to indices through a hash, dropping any end that names no node.
 */
#include "ui/graph/layout/graph_records.h"

#include <QHash>

namespace zorel::ui::graph {

GraphRecords::GraphRecords(const GraphInput& input) {
    const qsizetype count = input.nodes.size();
    ids_.reserve(count);
    labels_.reserve(count);
    for (const GraphInput::Node& node : input.nodes) {
        ids_.append(node.id);
        labels_.append(node.label);
    }
    x.assign(count, unset);
    y.assign(count, unset);
    vx.assign(count, unset);
    vy.assign(count, unset);
    fixedX.assign(count, unset);
    fixedY.assign(count, unset);

    QHash<QString, int> indexById;
    indexById.reserve(count);
    // Inserting in order lets a later duplicate id overwrite the earlier entry, which is why links
    // name the later node.
    for (int i = 0; i < int(count); ++i)
        indexById.insert(ids_[i], i);
    links_.reserve(input.links.size());
    for (const GraphInput::Link& link : input.links) {
        const int source = indexById.value(link.source, -1);
        const int target = indexById.value(link.target, -1);
        if (source >= 0 && target >= 0)
            links_.push_back({source, target});
    }
}

int GraphRecords::indexOf(const QString& id) const {
    // Searching from the end matches the hash's rule for repeated ids.
    return int(ids_.lastIndexOf(id));
}

void GraphRecords::fix(int node, double atX, double atY) {
    fixedX[node] = atX;
    fixedY[node] = atY;
}

void GraphRecords::release(int node) {
    fixedX[node] = unset;
    fixedY[node] = unset;
}

} // namespace zorel::ui::graph
