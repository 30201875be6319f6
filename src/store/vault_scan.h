#pragma once

#include "store/vault_state.h"

#include "host/host_services.h"

#include <QSet>

namespace zorel::store {

// Scans `folder` through the host, one call after another: the non-hidden sub-folders
// (with their subtrees) and ".md" files (regular files or links), each level sorted. Fails as a
// whole on the first listing or join that fails. A link to a folder is listed as no folder, so the
// scan never follows one and cannot loop.
QCoro::Task<host::Result<QList<FileEntry>>> scanFolder(host::HostServices& host, QString folder,
                                                       QSet<QString> favorites);

// Folders first, then notes; each group in the locale's collation order.
void sortEntries(QList<FileEntry>& entries);

// Every note of the tree in tree order: a folder's notes where the folder stands.
QList<FileEntry> flattenNotes(const QList<FileEntry>& tree);

} // namespace zorel::store
