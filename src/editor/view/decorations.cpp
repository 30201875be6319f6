#include "editor/view/decorations.h"

namespace zorel::editor::view {

InlineDecorations mapDecorations(const InlineDecorations& decorations, const Mapping& mapping) {
    InlineDecorations mapped;
    mapped.reserve(decorations.size());
    for (InlineDecoration decoration : decorations) {
        const MapResult from = mapping.mapResult(decoration.from, 1);
        const MapResult to = mapping.mapResult(decoration.to, -1);
        if (from.deletedAcross && to.deletedAcross)
            continue;
        decoration.from = from.pos;
        decoration.to = to.pos;
        if (decoration.from < decoration.to)
            mapped.push_back(std::move(decoration));
    }
    return mapped;
}

} // namespace zorel::editor::view
