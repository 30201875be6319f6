#pragma once

#include <QString>

namespace zorel::editor::format {

// A markdown link or image destination as the reader keeps it: characters outside the
// safe set percent-encoded as UTF-8 (existing escapes kept) and the host name of a web,
// mail or scheme-less address in its ASCII form.
QString normalizeDestination(const QString& destination);

// Whether a normalised destination names script, a local file or data other than a raster
// or SVG image; such a link or image is read as its source text.
bool isRefusedDestination(const QString& normalized);

// Whether an "a" element's address makes a link: the link address check, or any address
// without a scheme (a relative path such as "sub/note.md" links to another note).
bool isReadableLinkAddress(const QString& href);

} // namespace zorel::editor::format
