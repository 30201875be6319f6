/*
 * Builds the note graph in two steps: the constructor makes every node and the name index, then
 * each addLinks call resolves one note's targets against that index.
 */
#include "store/link_graph.h"

#include "store/note_names.h"

namespace zorel::store {

LinkGraphBuilder::LinkGraphBuilder(const QList<FileEntry>& allFiles) {
    m_graph.nodes.reserve(allFiles.size());
    m_nameIndex.reserve(allFiles.size());
    for (const FileEntry& note : allFiles) {
        const QString name = withoutNoteSuffix(note.name);
        m_graph.nodes.append({note.path, name});
        m_nameIndex.insert(name.toLower(), note.path);
    }
}

void LinkGraphBuilder::addLinks(const QString& sourcePath, const QStringList& targets) {
    for (const QString& target : targets) {
        const auto found = m_nameIndex.constFind(target.toLower());
        // Matching ignores case, so "Ideas" finds the note "ideas.md". Unresolved names and links
        // to the note itself add nothing, and a target named twice adds two links.
        if (found != m_nameIndex.cend() && *found != sourcePath)
            m_graph.links.append({sourcePath, *found});
    }
}

} // namespace zorel::store
