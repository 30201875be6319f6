/*
 * Compares tree nodes field by field, and merges a patch into a state by replacing exactly the
 * fields that the patch sets.
 */
#include "store/vault_state.h"

namespace zorel::store {

namespace {
template <typename T> void replaceIfSet(T& field, const std::optional<T>& value) {
    if (value)
        field = *value;
}
} // namespace

bool FileEntry::operator==(const FileEntry& other) const {
    // Comparing children compares whole subtrees, so two trees are equal only when every level
    // matches.
    return name == other.name && path == other.path && is_dir == other.is_dir &&
           isFavorite == other.isFavorite && children == other.children;
}

VaultState VaultStatePatch::appliedTo(VaultState state) const {
    // For the nested optionals, a set but empty inner value clears the field: vaultPath set to an
    // empty optional leaves no vault.
    replaceIfSet(state.vaultPath, vaultPath);
    replaceIfSet(state.files, files);
    replaceIfSet(state.allFiles, allFiles);
    replaceIfSet(state.favorites, favorites);
    replaceIfSet(state.tabs, tabs);
    replaceIfSet(state.activeTab, activeTab);
    replaceIfSet(state.tabContents, tabContents);
    replaceIfSet(state.isSidebarOpen, isSidebarOpen);
    replaceIfSet(state.graphData, graphData);
    replaceIfSet(state.viewMode, viewMode);
    return state;
}

} // namespace zorel::store
