/*
 * Keeps the current state as an immutable shared record, plus a registry of subscriber callbacks
 * keyed by increasing ids. subscribe adds an entry and returns a Subscription that holds only a
 * weak pointer to the registry, so the Subscription may outlive the container and removes its
 * entry only while the registry lives. update replaces the record with a patched copy and calls
 * every callback that is still registered with the new and the old records.
 */
#include "store/state_container.h"

#include <algorithm>

namespace zorel::store {

struct Subscription::Registry {
    struct Entry {
        quint64 id;
        std::shared_ptr<StateContainer::Subscriber> callback;
    };
    std::vector<Entry> entries;
    // Ids start at 1, so 0 marks a Subscription that has no entry.
    quint64 nextId = 1;

    bool contains(quint64 id) const {
        return std::any_of(entries.cbegin(), entries.cend(),
                           [id](const Entry& entry) { return entry.id == id; });
    }
};

Subscription::Subscription(Subscription&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_id(std::exchange(other.m_id, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        unsubscribe();
        m_registry = std::move(other.m_registry);
        // The current registration is removed before this object takes over the other one, so it
        // does not linger unowned.
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Subscription::unsubscribe() {
    if (auto registry = m_registry.lock()) {
        std::erase_if(registry->entries, [this](const Registry::Entry& e) { return e.id == m_id; });
    }
    m_registry.reset();
    m_id = 0;
}

StateContainer::StateContainer(VaultState initial)
    : m_state(std::make_shared<const VaultState>(std::move(initial))),
      m_registry(std::make_shared<Subscription::Registry>()) {}

void StateContainer::update(const VaultStatePatch& patch) {
    // The previous record stays alive until every subscriber has seen it.
    std::shared_ptr<const VaultState> previous = m_state;
    m_state = std::make_shared<const VaultState>(patch.appliedTo(*previous));
    std::shared_ptr<const VaultState> next = m_state;

    // Subscribers may subscribe or unsubscribe while being notified: walk a copy, and skip
    // those removed on the way.
    const std::vector<Subscription::Registry::Entry> entries = m_registry->entries;
    for (const auto& entry : entries) {
        if (m_registry->contains(entry.id))
            (*entry.callback)(*next, *previous);
    }
}

void StateContainer::update(const Updater& updater) {
    if (std::optional<VaultStatePatch> patch = updater(*m_state))
        update(*patch);
}

Subscription StateContainer::subscribe(Subscriber subscriber) {
    const quint64 id = m_registry->nextId++;
    m_registry->entries.push_back({id, std::make_shared<Subscriber>(std::move(subscriber))});
    return Subscription(m_registry, id);
}

} // namespace zorel::store
