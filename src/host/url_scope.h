#pragma once

#include "host/result.h"

#include <QString>

namespace zorel::host {

// The addresses that may be handed to the system's default applications: web, mail and
// telephone addresses. Done, or "Not allowed to open url " and the address.
Status checkUrlScope(const QString& url);

} // namespace zorel::host
