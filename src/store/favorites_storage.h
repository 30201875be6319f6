#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace zorel::store {

// Where the starred notes outlive the run: one text value of the interface's persistent
// key-value storage.
class FavoritesStorage {
public:
    virtual ~FavoritesStorage() = default;
    // The stored text; none when nothing is stored.
    virtual std::optional<QString> read() const = 0;
    virtual void write(const QString& text) = 0;
};

// The value under "zorel_favorites" in a QSettings store.
class SettingsFavoritesStorage : public FavoritesStorage {
public:
    // The application's own settings.
    SettingsFavoritesStorage();
    explicit SettingsFavoritesStorage(std::unique_ptr<QSettings> settings);

    std::optional<QString> read() const override;
    void write(const QString& text) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace zorel::store
