#pragma once

#include "editor/model/step_map.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <vector>

namespace zorel::editor::view {

// A look laid over a range of inline content, without changing the document: a wiki-link
// marker, the range typed for a suggestion. `styleClass` names it for the code that set it
// ("wikilink-marker", "suggestion"); `data` carries what that code needs back (a link's
// target, say).
struct InlineDecoration {
    int from;
    int to;
    QString styleClass;
    QColor foreground; // invalid: the text keeps its colour
    QColor background; // invalid: no ground
    double horizontalPadding = 0;
    double radius = 0;
    bool underline = false;
    bool pointingHand = false; // the pointer shows a pointing hand over it
    QVariant data;

    bool operator==(const InlineDecoration&) const = default;
};

using InlineDecorations = std::vector<InlineDecoration>;

// Moves decorations through a change of the document; those whose text was deleted go.
InlineDecorations mapDecorations(const InlineDecorations& decorations, const Mapping& mapping);

} // namespace zorel::editor::view
