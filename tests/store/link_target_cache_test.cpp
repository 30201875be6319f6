#include "store_fixture.h"

#include "store/link_target_cache.h"

#include <QThread>

using namespace zorel::store;
using namespace zorel::testing;
using zorel::host::FileStamp;

TEST(LinkTargetCache, AnswersOnlyForTheVersionItSawAndOnlyForSettledVersions) {
    const qint64 second = 1'000'000'000;
    const FileStamp stamp{5, 100 * second, 100 * second, 7, 1};
    LinkTargetCache cache;
    cache.store("/v/a.md", stamp, {"b"}, 110 * second);
    EXPECT_EQ(cache.lookup("/v/a.md", stamp), QStringList{"b"});
    for (FileStamp other : {FileStamp{6, 100 * second, 100 * second, 7, 1},
                            FileStamp{5, 100 * second + 1, 100 * second, 7, 1},
                            FileStamp{5, 100 * second, 101 * second, 7, 1},
                            FileStamp{5, 100 * second, 100 * second, 8, 1}})
        EXPECT_FALSE(cache.lookup("/v/a.md", other));
    EXPECT_FALSE(cache.lookup("/v/b.md", stamp));

    // Changed just before the read: a later change may keep the same stamp, so not kept.
    cache.store("/v/c.md", stamp, {"x"}, 101 * second);
    EXPECT_FALSE(cache.lookup("/v/c.md", stamp));
    // A racy version replaces what was kept for the path.
    cache.store("/v/a.md", stamp, {"z"}, 100 * second);
    EXPECT_FALSE(cache.lookup("/v/a.md", stamp));
}

// Needs notes older than the file-time margin, so it waits a few seconds first.
TEST_F(StoreTest, CachedLinksOfANoteChangedOnDiskAreNeverUsed) {
    dir.write("vault/Alpha.md", "");
    dir.write("vault/Bravo.md", "");
    dir.write("vault/Gamma.md", "[[Alpha]]");
    QThread::sleep(3);
    openVault();
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Gamma.md", vault + "/Alpha.md"}}));

    const int readsBefore = host.reads;
    run(store->loadGraphData());
    EXPECT_EQ(host.reads, readsBefore); // every note answered from the cache

    // Changed in place by another program: same size, within the same second.
    QFile gamma(vault + "/Gamma.md");
    ASSERT_TRUE(gamma.open(QIODevice::ReadWrite));
    gamma.write("[[Bravo]]");
    gamma.close();
    run(store->loadGraphData());
    EXPECT_EQ(links(), (QList<GraphLink>{{vault + "/Gamma.md", vault + "/Bravo.md"}}));
    EXPECT_EQ(host.reads, readsBefore + 1);
}
