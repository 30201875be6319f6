#pragma once

namespace zorel::ui::graph {

// Lets the calling thread give way whenever it and the interface thread both want a core:
// laying out and drawing a graph is worth less than a prompt answer to the user, and on a
// machine with few cores the two would otherwise take turns. Where the system offers no
// such thing it does nothing.
void lowerCurrentThreadPriority();

} // namespace zorel::ui::graph
