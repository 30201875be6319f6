#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorel::store {

// One node of the vault tree: a folder with its sorted entries, or a note.
struct FileEntry {
    QString name; // as the host listed it, ".md" included for notes
    QString path; // the host's join of the parent folder's path and `name`
    bool is_dir = false;
    QList<FileEntry> children; // folders only
    bool isFavorite = false;   // notes only; a snapshot taken when the tree was scanned

    bool operator==(const FileEntry& other) const;
};

// One open note.
struct Tab {
    QString path;
    QString label; // last path segment without a final ".md"

    bool operator==(const Tab&) const = default;
};

struct GraphNode {
    QString id;    // note path
    QString label; // note name
    bool operator==(const GraphNode&) const = default;
};

// A resolved wiki link from the note `source` to the note `target` (both note paths).
struct GraphLink {
    QString source;
    QString target;
    bool operator==(const GraphLink&) const = default;
};

struct GraphData {
    QList<GraphNode> nodes;
    QList<GraphLink> links;

    bool operator==(const GraphData&) const = default;
    // Whether both hold the records of one recompute. Each recompute builds new lists, so
    // views tell a replaced graph from an unchanged one without comparing every record.
    bool sameRecordsAs(const GraphData& other) const {
        return nodes.isSharedWith(other.nodes) && links.isSharedWith(other.links);
    }
};

enum class ViewMode { Editor, Graph };

// The whole state of the interface at one moment. Values only: copies are cheap because
// the lists share their data until one side changes.
struct VaultState {
    std::optional<QString> vaultPath;
    QList<FileEntry> files;    // top-level entries, each folder with its subtree
    QList<FileEntry> allFiles; // every note of `files`, flattened in tree order
    QStringList favorites;     // note paths, in the order they were starred
    QList<Tab> tabs;
    std::optional<QString> activeTab;
    QHash<QString, QString> tabContents; // note path -> last known markdown text
    bool isSidebarOpen = true;
    GraphData graphData;
    ViewMode viewMode = ViewMode::Editor;

    // The text of the active tab; empty when no tab is active or its text is unknown.
    QString activeContent() const { return activeTab ? tabContents.value(*activeTab) : QString(); }
};

// A partial state record: the fields that are set replace those of the current state.
struct VaultStatePatch {
    std::optional<std::optional<QString>> vaultPath;
    std::optional<QList<FileEntry>> files;
    std::optional<QList<FileEntry>> allFiles;
    std::optional<QStringList> favorites;
    std::optional<QList<Tab>> tabs;
    std::optional<std::optional<QString>> activeTab;
    std::optional<QHash<QString, QString>> tabContents;
    std::optional<bool> isSidebarOpen;
    std::optional<GraphData> graphData;
    std::optional<ViewMode> viewMode;

    VaultState appliedTo(VaultState state) const;
};

} // namespace zorel::store
