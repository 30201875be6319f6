#pragma once

#include "host/result.h"

#include <QString>

namespace zorel::host {

// Reads a file operation's path argument: a "file:" URL is converted to the path it names,
// another URL is refused, and a path with a ".." component is refused.
Result<QString> parsePathArgument(const QString& text);

} // namespace zorel::host
