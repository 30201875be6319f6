#pragma once

#include "store/vault_state.h"

#include <memory>

namespace zorel::ui::graph {

class GraphRecords;

// Hands both graph views the same node records for the same graph, so their layouts move
// the same nodes, and keeps them while no view shows them, so a view shown again finds
// the graph where it was left. A graph rebuilt by the store gets new records.
class GraphRecordsCache {
public:
    std::shared_ptr<GraphRecords> recordsFor(const store::GraphData& graph);

private:
    store::GraphData m_graph;
    std::shared_ptr<GraphRecords> m_records;
};

} // namespace zorel::ui::graph
