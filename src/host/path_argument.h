#pragma once

#include "host/result.h"

#include <QString>

namespace zorel::host {

// Reads a file operation's path argument: a "file:" URL is converted to the path it names,
// another URL is refused, and so is a path with a ".." component, a NUL character or a
// lone surrogate (which has no UTF-8 form).
Result<QString> parsePathArgument(const QString& text);

} // namespace zorel::host
