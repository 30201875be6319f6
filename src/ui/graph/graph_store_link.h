#pragma once

namespace zorel::store {
class VaultStore;
}

namespace zorel::ui::graph {

class GraphRecordsCache;
class GraphView;

// Feeds a view the store's graph now and whenever the store replaces it, and lets a click
// on a node of the full pane open that note in the editor. The link lives as long as the
// view.
void linkToStore(GraphView& view, store::VaultStore& store, GraphRecordsCache& records);

} // namespace zorel::ui::graph
