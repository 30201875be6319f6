/*
 * Builds `GraphRecords` from a store graph's nodes and links, and returns the same shared records
 * for as long as each later graph reports `sameRecordsAs` the one kept.
 */
#include "ui/graph/graph_records_cache.h"

#include "ui/graph/layout/graph_records.h"

namespace zorel::ui::graph {

std::shared_ptr<GraphRecords> GraphRecordsCache::recordsFor(const store::GraphData& graph) {
    // `m_records` starts null, so the first call always builds.
    if (m_records && graph.sameRecordsAs(m_graph))
        return m_records;
    GraphInput input;
    input.nodes.reserve(graph.nodes.size());
    for (const store::GraphNode& node : graph.nodes)
        input.nodes.append({node.id, node.label});
    input.links.reserve(graph.links.size());
    for (const store::GraphLink& link : graph.links)
        input.links.append({link.source, link.target});
    m_graph = graph;
    m_records = std::make_shared<GraphRecords>(input);
    return m_records;
}

} // namespace zorel::ui::graph
