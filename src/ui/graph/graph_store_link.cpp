/*
 * Binds a view to the store. A `StoreLink`, a child of the view, pushes the store's graph into the
 * view through the shared records cache, once at construction and again on each state change whose
 * graph does not have the same records as the one shown. Only the full pane reacts to node clicks.
 */
#include "ui/graph/graph_store_link.h"

#include "async/detach.h"
#include "store/vault_store.h"
#include "ui/graph/graph_records_cache.h"
#include "ui/graph/graph_view.h"

namespace zorel::ui::graph {

namespace {

class StoreLink : public QObject {
public:
    StoreLink(GraphView& view, store::VaultStore& store, GraphRecordsCache& records)
        : QObject(&view), m_view(view), m_records(records) {
        show(store.state().graphData);
        m_subscription =
            store.subscribe([this](const store::VaultState& next, const store::VaultState&) {
                // State changes that leave the graph's records alone do not touch the view.
                if (!next.graphData.sameRecordsAs(m_shown))
                    show(next.graphData);
            });
        if (!view.isMini()) {
            connect(&view, &GraphView::nodeClicked, this, [&store](const QString& id) {
                // The editor shows at once; the note's text follows when it is read.
                async::detach(store.openFile(id));
                store.setViewMode(store::ViewMode::Editor);
            });
        }
    }

private:
    void show(const store::GraphData& graph) {
        m_shown = graph;
        m_view.takeData(m_records.recordsFor(graph));
    }

    GraphView& m_view;
    GraphRecordsCache& m_records;
    store::GraphData m_shown;
    store::Subscription m_subscription;
};

} // namespace

void linkToStore(GraphView& view, store::VaultStore& store, GraphRecordsCache& records) {
    // The view, as QObject parent, owns the link and deletes it along with itself.
    new StoreLink(view, store, records);
}

} // namespace zorel::ui::graph
