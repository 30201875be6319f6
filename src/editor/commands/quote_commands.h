#pragma once

#include "editor/commands/command.h"

namespace zorel::editor::commands {

// Inside a quote: lifts the selected blocks out of it; otherwise wraps them in a new quote.
Command toggleQuote();

} // namespace zorel::editor::commands
