#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace zorel::generators {

struct VaultShape {
    int notes = 10'000;
    int folders = 1'000;
    int linksPerNote = 3;
    std::uint32_t seed = 20261215;
};

// Writes a reproducible vault under `root`: `folders` nested folders (each below a random
// earlier one), `notes` notes spread over them and the top level, each a few paragraphs
// with about `linksPerNote` wiki links to other notes. Returns the note paths.
QStringList generateVault(const QString& root, const VaultShape& shape);

// Writes `depth` folders each inside the one before, under `root`, with one note in the
// deepest. Returns the note's path.
QString generateFolderChain(const QString& root, int depth);

} // namespace zorel::generators
