#pragma once

#include <QString>

namespace zorel::editor {

// Whether a link may point at this address. Refuses other schemes (javascript:, file:,
// data: and the like), also when hidden behind white space or control characters; accepts
// the listed schemes, relative paths, fragments and bare file or host names.
bool isAllowedLinkAddress(const QString& address);

// The address as the scheme checks see it: white space and control characters removed.
QString withoutSpaceOrControls(const QString& address);

} // namespace zorel::editor
