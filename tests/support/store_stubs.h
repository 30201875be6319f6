#pragma once

// Stand-ins for what the store asks of its surroundings, shared by the tests and the
// benchmarks: an open panel that is never shown and favourites kept in memory.
#include "host/host_bridge.h"
#include "store/favorites_storage.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace zorel::testing {

// Answers every open panel with nothing; the store never asks for one.
class NoDialog : public host::OpenDialogPresenter {
public:
    QCoro::Task<QStringList> pick(host::DialogOptions) override { co_return QStringList{}; }
};

// Favourites kept in memory, with the text last written.
class MemoryFavorites : public store::FavoritesStorage {
public:
    explicit MemoryFavorites(std::optional<QString> stored = std::nullopt,
                             std::optional<QString>* written = nullptr)
        : m_stored(std::move(stored)), m_written(written) {}
    std::optional<QString> read() const override { return m_stored; }
    void write(const QString& text) override {
        m_stored = text;
        if (m_written)
            *m_written = text;
    }

private:
    std::optional<QString> m_stored;
    std::optional<QString>* m_written;
};

} // namespace zorel::testing
