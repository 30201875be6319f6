#pragma once

#include "store/vault_state.h"

#include <functional>
#include <memory>
#include <vector>

namespace zorel::store {

class StateContainer;

// Keeps a subscriber registered until it is destroyed or unsubscribed. It may outlive its
// container; it then does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { unsubscribe(); }

    void unsubscribe();

private:
    friend class StateContainer;
    struct Registry;
    Subscription(std::weak_ptr<Registry> registry, quint64 id)
        : m_registry(std::move(registry)), m_id(id) {}

    std::weak_ptr<Registry> m_registry;
    quint64 m_id = 0;
};

// Holds the current state record. Every update makes a new record by a shallow merge and
// calls each subscriber with the new and the previous state, in subscription order.
class StateContainer {
public:
    using Subscriber = std::function<void(const VaultState& next, const VaultState& previous)>;
    // Yields the fields to replace, or nothing to leave the state as it is.
    using Updater = std::function<std::optional<VaultStatePatch>(const VaultState& current)>;

    explicit StateContainer(VaultState initial);

    const VaultState& state() const { return *m_state; }

    void update(const VaultStatePatch& patch);
    void update(const Updater& updater);

    [[nodiscard]] Subscription subscribe(Subscriber subscriber);

private:
    std::shared_ptr<const VaultState> m_state;
    std::shared_ptr<Subscription::Registry> m_registry;
};

} // namespace zorel::store
