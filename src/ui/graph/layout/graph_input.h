#pragma once

#include <QList>
#include <QString>

namespace zorel::ui::graph {

// What the layout needs of the link graph: nodes named by id, links naming their two ends
// by those ids (directed, duplicates allowed). The views fill it from the store's graph.
struct GraphInput {
    struct Node {
        QString id;
        QString label;
    };
    struct Link {
        QString source;
        QString target;
    };
    QList<Node> nodes;
    QList<Link> links;
};

} // namespace zorel::ui::graph
