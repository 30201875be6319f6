/*
 * Tests favorites at three levels. The codec writes the list as a compact JSON array and accepts
 * only arrays of strings. A QSettings INI file carries the list from one VaultStore to the next.
 * Within a store, a toggle changes favorites and the stored JSON at once, but the tree's
 * isFavorite only after the rescan settles. A stored value of the wrong shape leaves favorites
 * empty and logs once.
 */
#include "store_fixture.h"

#include "store/favorites_codec.h"

using namespace zorel::store;
using namespace zorel::testing;

TEST(FavoritesCodec, StoresACompactArrayAndReadsOnlyArraysOfStrings) {
    EXPECT_EQ(encodeFavorites({"/v/a.md"}), R"(["/v/a.md"])");
    EXPECT_EQ(encodeFavorites({}), "[]");
    EXPECT_EQ(decodeFavorites(R"(["/v/a.md","/v/é.md"])"), QStringList({"/v/a.md", "/v/é.md"}));
    // Empty text, an object, a number element, a null element, a bare string, truncated JSON and
    // null each decode to no result at all.
    for (const QString bad : {"", "{}", "[1]", R"(["a",null])", "\"a\"", "[", "null"})
        EXPECT_FALSE(decodeFavorites(bad)) << bad.toStdString();
}

TEST(Favorites, RoundTripThroughTheSettingsStorage) {
    TempDir settingsDir;
    const QString file = settingsDir.path("settings.ini");
    // Each call makes a new QSettings on the same file, so the restarted store sees only what
    // actually reached the file.
    const auto settingsStorage = [&] {
        return std::make_unique<SettingsFavoritesStorage>(
            std::make_unique<QSettings>(file, QSettings::IniFormat));
    };
    auto runtime = std::make_shared<zorel::host::HostRuntime>(Qt::CaseSensitive);
    zorel::host::HostBridge bridge(runtime, "main", std::make_shared<NoDialog>(), {});
    {
        // The inner block destroys this store before the file is read back below.
        VaultStore store(bridge, settingsStorage());
        EXPECT_TRUE(store.state().favorites.isEmpty());
        store.toggleFavorite("/v/a.md");
        store.toggleFavorite("/v/b.md");
        // Each toggle flips one path. Here a and b go in, then a comes out, then c goes in,
        // leaving [b, c] in the order they were added.
        store.toggleFavorite("/v/a.md");
        store.toggleFavorite("/v/c.md");
        EXPECT_EQ(store.state().favorites, QStringList({"/v/b.md", "/v/c.md"}));
    }
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("zorel_favorites").toString(),
              R"(["/v/b.md","/v/c.md"])");
    VaultStore restarted(bridge, settingsStorage());
    EXPECT_EQ(restarted.state().favorites, QStringList({"/v/b.md", "/v/c.md"}));
}

TEST(Favorites, AStoredValueThatIsNoArrayOfStringsCountsAsEmptyAndIsLoggedOnce) {
    LogCapture log;
    auto runtime = std::make_shared<zorel::host::HostRuntime>(Qt::CaseSensitive);
    zorel::host::HostBridge bridge(runtime, "main", std::make_shared<NoDialog>(), {});
    VaultStore store(bridge, std::make_unique<MemoryFavorites>(QString(R"({"a":1})")));
    EXPECT_TRUE(store.state().favorites.isEmpty());
    // One entry for the one bad value, however often favorites are read.
    EXPECT_EQ(log.entries().size(), 1);
}

TEST_F(StoreTest, StarringChangesFavoritesAtOnceAndTheTreeAfterTheRescan) {
    dir.write("vault/a.md", "a");
    openVault();
    store->toggleFavorite(vault + "/a.md");
    EXPECT_EQ(state().favorites, QStringList{vault + "/a.md"});
    // The storage already holds the new JSON before settle(); only the tree's isFavorite waits for
    // the rescan.
    EXPECT_EQ(writtenFavorites, QString(R"([")" + vault + R"(/a.md"])"));
    settle();
    EXPECT_TRUE(state().files[0].isFavorite);

    store->toggleFavorite(vault + "/a.md");
    settle();
    EXPECT_TRUE(state().favorites.isEmpty());
    EXPECT_EQ(writtenFavorites, QString("[]"));
    EXPECT_FALSE(state().files[0].isFavorite);
}
