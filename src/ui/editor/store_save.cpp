#include "ui/editor/store_save.h"

#include "store/vault_store.h"

namespace zorel::ui {

namespace {

// A coroutine of its own rather than a lambda's: a lambda's captures may be gone by the
// time the write completes.
QCoro::Task<host::Status> saveFile(store::VaultStore& store, QString path, QString text) {
    auto saving = store.saveFile(std::move(path), std::move(text));
    co_await saving;
    co_return host::Done{};
}

} // namespace

SaveFunction saveThrough(store::VaultStore& store) {
    return [&store](QString path, QString text) {
        return saveFile(store, std::move(path), std::move(text));
    };
}

} // namespace zorel::ui
