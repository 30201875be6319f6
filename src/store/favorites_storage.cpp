/*
 * Keeps the favourites text as one QSettings value. The default constructor uses QSettings'
 * default constructor, which names the store from the organization and application names set on
 * the application.
 */
#include "store/favorites_storage.h"

namespace zorel::store {

namespace {
const QString favoritesKey = QStringLiteral("zorel_favorites");
}

SettingsFavoritesStorage::SettingsFavoritesStorage()
    : SettingsFavoritesStorage(std::make_unique<QSettings>()) {}

SettingsFavoritesStorage::SettingsFavoritesStorage(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings)) {}

std::optional<QString> SettingsFavoritesStorage::read() const {
    const QVariant value = m_settings->value(favoritesKey);
    // An absent key gives an invalid variant, which is reported as none rather than as empty text.
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void SettingsFavoritesStorage::write(const QString& text) {
    m_settings->setValue(favoritesKey, text);
    // Synced at once, so the value is written out before write returns.
    m_settings->sync();
}

} // namespace zorel::store
