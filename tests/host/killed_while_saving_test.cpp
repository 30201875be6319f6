#include "host/host_bridge.h"
#include "support/preset_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <QCoro/QCoroTask>
#include <QRandomGenerator>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // declared by unistd.h on some systems only

using namespace zorel::host;
using zorel::testing::PresetDialog;
using zorel::testing::TempDir;

namespace {

const QByteArray firstText(200'000, 'a');
const QByteArray secondText(300'000, 'b');

bool isWhole(const QByteArray& text) {
    return text == firstText || text == secondText;
}

// Starts the save loop on `note`, waits for its first save, lets it run a moment and kills it.
bool killWhileSaving(const QString& note) {
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const QByteArray program = SAVE_LOOP;
    const QByteArray path = note.toUtf8();
    char* arguments[] = {const_cast<char*>(program.constData()),
                         const_cast<char*>(path.constData()), nullptr};
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    char ready = 0;
    const bool started = spawned == 0 && ::read(channel[0], &ready, 1) == 1;
    ::close(channel[0]);
    if (spawned == 0) {
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(1000, 30000)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    return started;
}

void makeOld(const QString& folder) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 120;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ::utimensat(AT_FDCWD, (folder + "/" + name).toUtf8().constData(), times, 0);
}

} // namespace

// Killed at any moment of a save, a note holds one whole text; a note written in place
// (it has a second name) may be cut short, but then the copy of a whole text is beside it.
// Opening the vault afterwards leaves nothing but the notes and such copies.
TEST(KilledWhileSaving, ANoteIsAlwaysWholeAndOpeningTheVaultTidiesUp) {
    TempDir dir;
    const QString vault = dir.mkdir("vault");
    const QString renamed = dir.write("vault/renamed.md", firstText);
    const QString inPlace = dir.write("vault/in-place.md", firstText);
    ASSERT_EQ(
        ::link(inPlace.toUtf8().constData(), dir.path("vault/second-name.md").toUtf8().constData()),
        0);

    for (int kill = 0; kill < 20; ++kill) {
        ASSERT_TRUE(killWhileSaving(renamed));
        EXPECT_TRUE(isWhole(dir.read("vault/renamed.md"))) << "after kill " << kill;
    }
    for (int kill = 0; kill < 10; ++kill) {
        ASSERT_TRUE(killWhileSaving(inPlace));
        // Every copy is whole, even one whose writing the kill cut off.
        const QStringList copies =
            QDir(vault).entryList({".in-place.md.zorel-backup-*"}, QDir::Files | QDir::Hidden);
        for (const QString& copy : copies)
            EXPECT_TRUE(isWhole(dir.read("vault/" + copy))) << "after kill " << kill;
        if (isWhole(dir.read("vault/in-place.md")))
            continue;
        ASSERT_FALSE(copies.isEmpty()) << "after kill " << kill;
        dir.write("vault/in-place.md", firstText); // as the user would restore it
    }
    for (const QString& copy :
         QDir(vault).entryList({".in-place.md.zorel-backup-*"}, QDir::Files | QDir::Hidden))
        QFile::remove(vault + "/" + copy);

    makeOld(vault);
    auto runtime = std::make_shared<HostRuntime>(Qt::CaseSensitive);
    auto dialog = std::make_shared<PresetDialog>();
    HostBridge host(runtime, "main", dialog, [](const QUrl&) {});
    dialog->picks = {vault};
    DialogOptions vaultPick;
    vaultPick.directory = true;
    vaultPick.recursive = true;
    ASSERT_TRUE(QCoro::waitFor(host.showOpenDialog(vaultPick)).ok());
    runtime->workers.waitForDone();
    EXPECT_EQ(QDir(vault).entryList(QDir::Files | QDir::Hidden),
              QStringList({"in-place.md", "renamed.md", "second-name.md"}));
}
