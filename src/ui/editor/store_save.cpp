/*
 * Turns a store into a save function; each call moves its path and text into saveFile.
 */
#include "ui/editor/store_save.h"

#include "store/vault_store.h"

namespace zorel::ui {

SaveFunction saveThrough(store::VaultStore& store) {
    return [&store](QString path, QString text) {
        return store.saveFile(std::move(path), std::move(text));
    };
}

} // namespace zorel::ui
