#pragma once

#include "ui/graph/layout/graph_records.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

// Records for a graph written as its node ids and its links between them.
inline std::shared_ptr<zorel::ui::graph::GraphRecords>
makeRecords(std::initializer_list<const char*> ids,
            std::initializer_list<std::pair<const char*, const char*>> links = {}) {
    zorel::ui::graph::GraphInput input;
    for (const char* id : ids)
        input.nodes.append({QString::fromUtf8(id), QString::fromUtf8(id)});
    for (const auto& [source, target] : links)
        input.links.append({QString::fromUtf8(source), QString::fromUtf8(target)});
    return std::make_shared<zorel::ui::graph::GraphRecords>(input);
}

// Records for `count` nodes named "0", "1", … and no links.
inline std::shared_ptr<zorel::ui::graph::GraphRecords> makeNodes(int count) {
    zorel::ui::graph::GraphInput input;
    for (int i = 0; i < count; ++i)
        input.nodes.append({QString::number(i), QString::number(i)});
    return std::make_shared<zorel::ui::graph::GraphRecords>(input);
}
