/*
 * Drives HostBridge through its asynchronous calls, each awaited with QCoro::waitFor, to check how
 * folder and file picks grant access, how a bridge's label is checked before every operation, how
 * URLs are passed to the system, and how batched calls answer per path. Each test builds bridges
 * over a shared HostRuntime, whose scope starts empty, and a PresetDialog whose picks list is what
 * showOpenDialog returns. The callback given to every bridge records each URL it hands on in
 * opened, so a test can see exactly what reached the system.
 */
#include "host/host_bridge.h"
#include "support/preset_dialog.h"
#include "support/qt_printers.h"
#include "support/temp_dir.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace zorel::host;
using zorel::testing::PresetDialog;
using zorel::testing::TempDir;

namespace {

// recursive is set only for Subfolders::Included, so the pick grants the whole tree or just the
// folder itself.
DialogOptions folderPick(Subfolders subfolders) {
    DialogOptions options;
    options.directory = true;
    options.recursive = subfolders == Subfolders::Included;
    return options;
}

class HostBridgeTest : public ::testing::Test {
protected:
    // The label selects the bridge's permissions; in these tests "main" is allowed and "intruder"
    // is refused.
    HostBridge bridgeFor(const QString& label) {
        return HostBridge(runtime, label, dialog, [this](const QUrl& url) { opened << url; });
    }

    TempDir dir;
    // One runtime is shared, so a grant made through a bridge's pick or directly on runtime->scope
    // applies to every bridge built from it.
    std::shared_ptr<HostRuntime> runtime = std::make_shared<HostRuntime>(Qt::CaseSensitive);
    std::shared_ptr<PresetDialog> dialog = std::make_shared<PresetDialog>();
    QList<QUrl> opened;
};

} // namespace

TEST_F(HostBridgeTest, PickedFolderBecomesReadableAndWritable) {
    HostBridge host = bridgeFor("main");
    const QString vault = dir.mkdir("vault");
    dir.write("vault/a/b/c/deep.md", "deep");

    // Before the pick the vault is outside the scope and even listing it is refused.
    EXPECT_EQ(QCoro::waitFor(host.listDirectory(vault)).error(), "forbidden path: " + vault);

    dialog->picks = {vault};
    const auto picked = QCoro::waitFor(host.showOpenDialog(folderPick(Subfolders::Included)));
    ASSERT_EQ(picked.value(), QStringList{vault});

    EXPECT_EQ(QCoro::waitFor(host.readTextFile(vault + "/a/b/c/deep.md")).value(), "deep");
    EXPECT_TRUE(QCoro::waitFor(host.writeTextFile(vault + "/a/b/c/new.md", "n", {})).ok());
    EXPECT_TRUE(QCoro::waitFor(host.createDirectory(vault + "/a/fresh")).ok());
    // Only "a" sits directly in the vault; deep.md, new.md and fresh are all below it, so the
    // listing has one entry.
    EXPECT_EQ(QCoro::waitFor(host.listDirectory(vault)).value().size(), 1);
}

TEST_F(HostBridgeTest, PickedImageIsTheOnlyFileGranted) {
    HostBridge host = bridgeFor("main");
    const QString image = dir.write("pictures/cat.png", "png");
    dialog->picks = {image};
    DialogOptions options;
    options.filters = {{"Image", {"png", "jpg", "jpeg", "gif", "webp", "svg"}}};
    ASSERT_EQ(QCoro::waitFor(host.showOpenDialog(options)).value(), QStringList{image});

    EXPECT_EQ(QCoro::waitFor(host.readFileBytes(image)).value(), "png");
    // The filters only shape the dialog; the grant covers the picked file alone, not the folder
    // that holds it.
    EXPECT_EQ(QCoro::waitFor(host.listDirectory(dir.path("pictures"))).error(),
              "forbidden path: " + dir.path("pictures"));
}

TEST_F(HostBridgeTest, CancelledDialogGrantsNothing) {
    HostBridge host = bridgeFor("main");
    dialog->picks = {};
    EXPECT_TRUE(
        QCoro::waitFor(host.showOpenDialog(folderPick(Subfolders::Excluded))).value().isEmpty());
    // A pick that returns nothing leaves the scope without any allowed pattern.
    EXPECT_TRUE(runtime->scope.allowedPatterns().isEmpty());
}

TEST_F(HostBridgeTest, EveryOperationPassesThePermissionCheck) {
    // The scope allows the folder and the dialog has a pick, so each refusal below comes from the
    // label, not from the scope.
    HostBridge host = bridgeFor("intruder");
    runtime->scope.allowFolder(dir.path(), Subfolders::Included);
    dialog->picks = {dir.path()};
    const auto refusal = [](const char* name) {
        return QStringLiteral("Command %1 not allowed by ACL").arg(name);
    };
    EXPECT_EQ(QCoro::waitFor(host.listDirectory(dir.path())).error(), refusal("listDirectory"));
    EXPECT_EQ(QCoro::waitFor(host.readTextFile(dir.path("n"))).error(), refusal("readTextFile"));
    EXPECT_EQ(QCoro::waitFor(host.writeTextFile(dir.path("n"), "x", {})).error(),
              refusal("writeTextFile"));
    EXPECT_EQ(QCoro::waitFor(host.readFileBytes(dir.path("n"))).error(), refusal("readFileBytes"));
    EXPECT_EQ(QCoro::waitFor(host.createDirectory(dir.path("d"))).error(),
              refusal("createDirectory"));
    EXPECT_EQ(QCoro::waitFor(host.joinPath({"/a", "b"})).error(), refusal("joinPath"));
    EXPECT_EQ(QCoro::waitFor(host.showOpenDialog({})).error(), refusal("showOpenDialog"));
    EXPECT_EQ(QCoro::waitFor(host.openUrl("https://example.com")).error(), refusal("openUrl"));
    // Since every call was refused, no file was written and no URL was opened.
    EXPECT_FALSE(QFileInfo::exists(dir.path("n")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HostBridgeTest, OpenUrlHandsOnlyScopedAddressesToTheSystem) {
    HostBridge host = bridgeFor("main");
    EXPECT_TRUE(QCoro::waitFor(host.openUrl("https://example.com/page")).ok());
    EXPECT_EQ(QCoro::waitFor(host.openUrl("file:///etc/passwd")).error(),
              "Not allowed to open url file:///etc/passwd");
    // Only the https URL reached the opener; the file URL was refused before it.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://example.com/page")});
}

TEST_F(HostBridgeTest, JoinPathAnswersWithoutTouchingTheDisk) {
    HostBridge host = bridgeFor("main");
    // "a/../b.md" is normalized to "/nowhere/b.md" even though no such folder exists.
    EXPECT_EQ(QCoro::waitFor(host.joinPath({"/nowhere", "a/../b.md"})).value(), "/nowhere/b.md");
}

TEST_F(HostBridgeTest, BatchedCallsCheckEveryPathAndAnswerInOrder) {
    HostBridge host = bridgeFor("main");
    const QString vault = dir.mkdir("vault");
    runtime->scope.allowFolder(vault, Subfolders::Included);
    dir.write("vault/a.md", "alpha");
    dir.write("outside.md", "secret");
    // One allowed file, one outside the scope and one allowed but missing: each gets its own
    // answer, in the same order as the paths.
    const QStringList paths{vault + "/a.md", dir.path("outside.md"), vault + "/missing.md"};

    const auto stamps = QCoro::waitFor(host.statFiles(paths));
    ASSERT_EQ(stamps.size(), 3);
    // The size is 5, the length of "alpha".
    EXPECT_EQ(stamps[0].value().size, 5);
    EXPECT_EQ(stamps[1].error(), "forbidden path: " + dir.path("outside.md"));
    EXPECT_TRUE(stamps[2].error().startsWith("failed to get metadata at path: " + vault +
                                             "/missing.md with error: "));

    const auto reads = QCoro::waitFor(host.readTextFiles(paths));
    ASSERT_EQ(reads.size(), 3);
    EXPECT_EQ(reads[0].value().bytes, "alpha");
    // The read returns the file's stamp too, equal to the one statFiles gave since the file has
    // not changed.
    EXPECT_EQ(reads[0].value().stamp, stamps[0].value());
    EXPECT_EQ(reads[1].error(), "forbidden path: " + dir.path("outside.md"));
    EXPECT_TRUE(reads[2].error().startsWith("failed to open file at path: "));

    HostBridge intruder = bridgeFor("intruder");
    // A refused batch still answers per path, with the refusal in the first entry.
    EXPECT_EQ(QCoro::waitFor(intruder.statFiles({vault + "/a.md"}))[0].error(),
              "Command statFiles not allowed by ACL");
    EXPECT_EQ(QCoro::waitFor(intruder.readTextFiles({vault + "/a.md"}))[0].error(),
              "Command readTextFiles not allowed by ACL");
}

TEST_F(HostBridgeTest, AWriteChangesTheStamp) {
    HostBridge host = bridgeFor("main");
    runtime->scope.allowFolder(dir.path(), Subfolders::Included);
    const QString note = dir.write("n.md", "same");
    const FileStamp before = QCoro::waitFor(host.statFiles({note}))[0].value();
    ASSERT_TRUE(QCoro::waitFor(host.writeTextFile(note, "same", {})).ok());
    // Writing the same bytes still changes the stamp, so it differs even when the content does
    // not.
    EXPECT_NE(QCoro::waitFor(host.statFiles({note}))[0].value(), before);
}
