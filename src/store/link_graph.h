#pragma once

#include "store/vault_state.h"

#include <QHash>

namespace zorel::store {

// Builds one GraphData: a node per note in `allFiles` order, and a link record per wiki
// link that resolves through the name index to another note.
class LinkGraphBuilder {
public:
    explicit LinkGraphBuilder(const QList<FileEntry>& allFiles);

    // Records the links of the note `sourcePath` to the notes its link targets name.
    void addLinks(const QString& sourcePath, const QStringList& targets);

    GraphData take() { return std::move(m_graph); }

private:
    GraphData m_graph;
    // Lower-cased note name -> note path; of two namesakes the later in `allFiles` wins.
    QHash<QString, QString> m_nameIndex;
};

} // namespace zorel::store
