#pragma once

#include "ui/editor/auto_save.h"

namespace zorel::store {
class VaultStore;
}

namespace zorel::ui {

// Auto-save's writes through the store's `saveFile`, which caches the text and recomputes
// the link graph. The store must outlive the writes.
SaveFunction saveThrough(store::VaultStore& store);

} // namespace zorel::ui
