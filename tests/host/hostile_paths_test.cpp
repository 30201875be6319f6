/*
 * Tries to reach outside a granted vault through symbolic links, NUL characters, invalid UTF-8,
 * special files, links swapped while operations run and very deep paths, and checks that
 * FileSystem refuses each case with an exact message while links that stay inside keep working.
 * The fixture writes secret content into a folder next to the vault and grants only the vault.
 * snapshotOf records every entry and file content below that folder before and after, so any write
 * that escaped would show as a difference. answerOf reduces each Status or Result to "ok" or its
 * error text, so outcomes compare as strings.
 */
#include "host/file_system.h"
#include "support/folder_chain.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

#include <QDirIterator>
#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace zorel::host;
using zorel::testing::makeFolderChain;
using zorel::testing::TempDir;

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code)) + QStringLiteral(" (os error %1)").arg(code);
}

QString answerOf(const Status& status) {
    return status ? QStringLiteral("ok") : status.error();
}
// Overload for Result of any value type, used where only success or the error text matters.
template <typename T> QString answerOf(const Result<T>& result) {
    return result ? QStringLiteral("ok") : result.error();
}

// Everything below a folder, with each file's content: what must not change.
QStringList snapshotOf(const QString& folder) {
    QStringList lines;
    // Subdirectories walks the whole tree, and hidden and system entries are included so nothing
    // below the folder escapes the snapshot.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Only regular files are read; folders and other entries are recorded with empty content.
        const QByteArray content =
            it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "";
        lines << path + " " + QString::fromUtf8(content);
    }
    // Sorting makes the snapshot independent of the order the iterator visits entries.
    lines.sort();
    return lines;
}

// Exchanges two names at once where the system can, else in three renames.
void exchange(const QString& a, const QString& b) {
    const QByteArray first = a.toUtf8();
    const QByteArray second = b.toUtf8();
#ifdef RENAME_EXCHANGE
    // RENAME_EXCHANGE swaps both names in one step, so no moment exists where either name is
    // missing.
    if (::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) ==
        0)
        return;
#endif
    // The fallback parks the first name, so for a short time one of the two names does not exist.
    const QByteArray parked = first + ".parked";
    std::rename(first.constData(), parked.constData());
    std::rename(second.constData(), first.constData());
    std::rename(parked.constData(), second.constData());
}

// A vault granted with its whole tree next to a folder outside it that holds a secret.
class HostilePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both outside files hold "secret", so a read that reaches either through a swapped folder
        // counts as a leak.
        dir.write("outside/secret.md", "secret");
        dir.write("outside/note.md", "secret");
        scope.allowFolder(vault, Subfolders::Included);
    }
    // A relative target is resolved from the link's own folder, so "../outside" placed in the
    // vault leads to the folder next to it.
    void link(const QString& target, const QString& name) {
        ASSERT_EQ(::symlink(target.toUtf8().constData(), (vault + "/" + name).toUtf8().constData()),
                  0);
    }

    TempDir dir;
    QString vault = dir.mkdir("vault");
    // outside is only named here; SetUp creates it by writing the two files.
    QString outside = dir.path("outside");
    PathScope scope{Qt::CaseSensitive};
    FileSystem files{scope};
};

} // namespace

TEST_F(HostilePathTest, NoPathLeadsOutOfTheVault) {
    link("../outside", "link");
    link(outside, "absolute");
    link("../outside/secret.md", "escape.md");
    link("../outside/new.md", "dangling.md");
    // via-link.md needs two hops, first through "link" and then to the outside file.
    link("link/secret.md", "via-link.md");
    const QStringList before = snapshotOf(outside);

    using Operation = std::function<QString()>;
    const QString nul(QChar(0));
    const struct {
        const char* what;
        QString path;
        Operation operation;
        QString expected; // the refusal, with the path argument
    } cases[] = {
        {"write below a link", vault + "/link/new.md", {}, "forbidden path: "},
        {"create a note below a link", vault + "/link/n.md", {}, "forbidden path: "},
        {"create a folder below a link", vault + "/link/d", {}, "forbidden path: "},
        {"write in a missing folder below a link",
         vault + "/link/missing/n.md",
         {},
         "forbidden path: "},
        {"read below a link", vault + "/link/secret.md", {}, "forbidden path: "},
        {"list a link", vault + "/link", {}, "forbidden path: "},
        {"read below an absolute link", vault + "/absolute/secret.md", {}, "forbidden path: "},
        {"read a link to a file", vault + "/escape.md", {}, "forbidden path: "},
        {"write a link to a file", vault + "/escape.md", {}, "forbidden path: "},
        {"write a dangling link", vault + "/dangling.md", {}, "forbidden path: "},
        {"read a link through a link", vault + "/via-link.md", {}, "forbidden path: "},
        {"read with a NUL", vault + "/link/secret.md" + nul, {}, "path contains a NUL character"},
        {"read a file URL with %00",
         "file://" + vault + "/link/secret.md%00",
         {},
         "path contains a NUL character"},
        {"write with a NUL",
         vault + "/n.md" + nul + "/../../outside/secret.md",
         {},
         "path contains a NUL character"},
    };
    // The operation is picked from the start of each description; anything not starting with
    // "write", "create a note", "create a folder" or "list" is read.
    for (const auto& c : cases) {
        const QString what = QString::fromLatin1(c.what);
        QString answer;
        if (what.startsWith("write"))
            answer = answerOf(files.writeTextFile(c.path, "overwritten"));
        else if (what.startsWith("create a note"))
            answer = answerOf(files.writeTextFile(c.path, "# n\n\n", {.createNew = true}));
        else if (what.startsWith("create a folder"))
            answer = answerOf(files.createDirectory(c.path));
        else if (what.startsWith("list"))
            answer = answerOf(files.listDirectory(c.path));
        else
            answer = answerOf(files.readFile(c.path));
        // Scope refusals end with the path that was asked for, while the NUL messages carry no
        // path.
        const QString expected =
            c.expected.startsWith("forbidden") ? c.expected + c.path : c.expected;
        EXPECT_EQ(answer, expected) << c.what;
    }
    // Nothing outside the vault changed, whatever the individual answers were.
    EXPECT_EQ(snapshotOf(outside), before);
}

TEST_F(HostilePathTest, LinksThatStayInsideTheVaultWork) {
    dir.write("vault/real.md", "real");
    dir.mkdir("vault/sub");
    link("real.md", "alias.md");
    // to-fresh.md points at a file that does not exist yet but would be inside the vault, so
    // writing through it creates fresh.md.
    link("fresh.md", "to-fresh.md");
    link("sub", "sub-link");
    link(vault + "/sub", "sub-absolute");

    EXPECT_EQ(files.readFile(vault + "/alias.md").value(), "real");
    ASSERT_TRUE(files.writeTextFile(vault + "/alias.md", "written").ok());
    EXPECT_EQ(dir.read("vault/real.md"), "written");
    // The write went to the target and the alias is still a link, not a regular file that took its
    // place.
    EXPECT_TRUE(QFileInfo(vault + "/alias.md").isSymLink());
    ASSERT_TRUE(files.writeTextFile(vault + "/to-fresh.md", "fresh").ok());
    EXPECT_EQ(dir.read("vault/fresh.md"), "fresh");
    ASSERT_TRUE(files.writeTextFile(vault + "/sub-link/n.md", "n").ok());
    // An absolute link is accepted as long as it resolves inside the vault.
    EXPECT_EQ(files.readFile(vault + "/sub-absolute/n.md").value(), "n");
    EXPECT_EQ(files.listDirectory(vault + "/sub-link").value().size(), 1);
    ASSERT_TRUE(files.createDirectory(vault + "/sub-link/d").ok());
    EXPECT_TRUE(QFileInfo(vault + "/sub/d").isDir());
}

TEST_F(HostilePathTest, ErrorsSayWhatWentWrong) {
    dir.mkdir("vault/folder");
    link("folder", "folder-link.md");
    // A link pointing to itself, so resolving it fails with ELOOP.
    link("loop", "loop");
    const QString surrogate = vault + "/d" + QChar(0xD800);
    const struct {
        const char* what;
        std::function<QString()> operation;
        QString expected;
    } cases[] = {
        {"write to a folder", [&] { return answerOf(files.writeTextFile(vault + "/folder", "x")); },
         "failed to open file at path: " + vault + "/folder with error: " + systemError(EISDIR)},
        {"write to a link to a folder",
         [&] { return answerOf(files.writeTextFile(vault + "/folder-link.md", "x")); },
         "failed to open file at path: " + vault +
             "/folder-link.md with error: " + systemError(EISDIR)},
        {"read a link loop", [&] { return answerOf(files.readFile(vault + "/loop")); },
         "failed to open file at path: " + vault + "/loop with error: " + systemError(ELOOP)},
        {"list below a link loop", [&] { return answerOf(files.listDirectory(vault + "/loop/x")); },
         "failed to read directory at path: " + vault +
             "/loop/x with error: " + systemError(ELOOP)},
        {"create a folder with a lone surrogate",
         [&] { return answerOf(files.createDirectory(surrogate)); }, "path is not a valid UTF-8"},
        {"read with a lone surrogate", [&] { return answerOf(files.readFile(surrogate)); },
         "path is not a valid UTF-8"},
        {"list with a lone surrogate", [&] { return answerOf(files.listDirectory(surrogate)); },
         "path is not a valid UTF-8"},
        {"write with a lone surrogate",
         [&] { return answerOf(files.writeTextFile(surrogate, "x")); },
         "path is not a valid UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.operation(), c.expected) << c.what;
    // After all the failures the vault holds only the three entries it started with.
    EXPECT_EQ(QDir(vault).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"folder", "folder-link.md", "loop"}));
}

TEST_F(HostilePathTest, SpecialFilesAreNeitherReadNorReplaced) {
    const QString pipe = vault + "/pipe.md";
    ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0644), 0);
    link("pipe.md", "pipe-link.md");
    dir.write("vault/note.md", "note");

    // A FIFO would block a reader until a writer came: it is refused at once.
    EXPECT_EQ(files.readFile(pipe).error(),
              "failed to read file as text at path: " + pipe + " with error: not a regular file");
    EXPECT_EQ(files.readFile(vault + "/pipe-link.md").error(),
              "failed to read file as text at path: " + vault +
                  "/pipe-link.md with error: not a regular file");
    // One failing path in a batch does not stop the others from being read.
    const auto batch = files.readStampedFiles({pipe, vault + "/note.md"});
    EXPECT_FALSE(batch[0].ok());
    EXPECT_EQ(batch[1].value().bytes, "note");
    EXPECT_EQ(files.writeTextFile(pipe, "x").error(),
              "failed to open file at path: " + pipe + " with error: not a regular file");
    // The FIFO is still a FIFO, so the refused write did not replace it with a regular file.
    EXPECT_TRUE(S_ISFIFO(zorel::testing::statusOf(pipe).st_mode));
}

// Swapping links while the operations run: whatever the timing, no read returns the
// secret and no write reaches outside.
TEST_F(HostilePathTest, ALinkSwappedDuringAnOperationNeverLeadsOutside) {
    dir.write("vault/sub/note.md", "inside");
    dir.write("vault/final.md", "inside");
    // Each link begins as the other half of a pair; exchanging swaps a real entry with a link, so
    // at times vault/sub leads to outside and final.md to the secret.
    link("../outside", ".sub-swap");
    link("../outside/secret.md", ".final-swap");
    const QStringList before = snapshotOf(outside);

    std::atomic<bool> stop = false;
    // The swapper runs without pause until told to stop, so the operations below meet every swap
    // state.
    std::thread swapper([&] {
        while (!stop) {
            exchange(vault + "/sub", vault + "/.sub-swap");
            exchange(vault + "/final.md", vault + "/.final-swap");
        }
    });
    int operations = 0;
    int secretsRead = 0;
    QElapsedTimer clock;
    clock.start();
    // Runs the operations for about two seconds, three per path and six per pass, against the
    // swapping thread.
    while (clock.elapsed() < 2000) {
        for (const QString& path : {vault + "/sub/note.md", vault + "/final.md"}) {
            const Result<QByteArray> read = files.readFile(path);
            if (read && read.value() == "secret")
                ++secretsRead;
            // The write's answer is ignored; only the outside snapshot decides whether a write
            // escaped.
            files.writeTextFile(path, "written");
            files.createDirectory(vault + "/sub/made");
            operations += 3;
        }
    }
    stop = true;
    swapper.join();

    // More than 100 operations shows enough of them ran alongside the swaps for the result to mean
    // something.
    EXPECT_GT(operations, 100);
    EXPECT_EQ(secretsRead, 0);
    EXPECT_EQ(snapshotOf(outside), before);
}

// A walk along a path holds a few folders open, not one per level: deep paths resolve under a
// small limit on open files, and a link that climbs back up reaches the folders that were closed
// on the way down, and only those.
TEST_F(HostilePathTest, ADeepPathNeedsFewOpenFiles) {
    // Each level is one folder, so a walk that kept one open file per level would need more than
    // 300, well over the limit of 128 set below.
    constexpr int depth = 300;
    ASSERT_TRUE(makeFolderChain(vault, depth, "d", "deep.md", "deep"));
    const QString deep = vault + QString("/d").repeated(depth);
    dir.write("vault/top.md", "top");
    // 300 steps of "../" from the deepest folder lead back to the vault, so up.md reaches
    // vault/top.md and out.md climbs one level further to the outside folder.
    const QString up = QString("../").repeated(depth);
    ASSERT_TRUE(QFile::link(up + "top.md", deep + "/up.md"));
    ASSERT_TRUE(QFile::link(up + "../outside/secret.md", deep + "/out.md"));
    const QStringList before = snapshotOf(outside);

    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered, so the saved value can be set back afterwards.
    limited.rlim_cur = 128;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limited), 0);
    // Each operation on a file system of its own, which has resolved nothing before.
    const auto fresh = [&] { return std::make_unique<FileSystem>(scope); };
    const QString read = answerOf(fresh()->readFile(deep + "/deep.md"));
    const QString written = answerOf(fresh()->writeTextFile(deep + "/new.md", "new"));
    const QString made = answerOf(fresh()->createDirectory(deep + "/made"));
    const QString listed = answerOf(fresh()->listDirectory(deep));
    const Result<QByteArray> climbed = fresh()->readFile(deep + "/up.md");
    const QString escaped = answerOf(fresh()->readFile(deep + "/out.md"));
    ::setrlimit(RLIMIT_NOFILE, &previous);

    EXPECT_EQ(read, "ok");
    EXPECT_EQ(written, "ok");
    EXPECT_EQ(made, "ok");
    EXPECT_EQ(listed, "ok");
    // On failure the error text is compared instead of an empty value, so a failing run shows why.
    EXPECT_EQ(climbed.ok() ? climbed.value() : climbed.error().toUtf8(), "top");
    EXPECT_EQ(escaped, "forbidden path: " + deep + "/out.md");
    // 3 bytes is the length of "new".
    EXPECT_EQ(QFile(deep + "/new.md").size(), 3);
    EXPECT_TRUE(QFileInfo(deep + "/made").isDir());
    EXPECT_EQ(snapshotOf(outside), before);
}
