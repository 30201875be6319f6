/*
 * Drives AutoSave on a manual clock against a fake disk and checks when it writes, what it writes
 * and what its status and failures report. Each test moves the clock with at() and reads the fake
 * disk's recorded writes. Across these tests a write starts 400 ms after a note's last change,
 * "Saved" returns 600 ms after the write completes, and a failed write is tried again 5000 ms
 * later. With `disk.holding` set, writes wait for releaseOne(), which exposes the in-between
 * states. flush() skips the waiting periods and gathers the failures that remain.
 */
#include "fake_disk.h"
#include "manual_timers.h"

#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "support/qt_printers.h"
#include "support/wait.h"
#include "ui/editor/auto_save.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zorel;
using namespace zorel::testing;
using ui::AutoSave;
using ui::SaveFailure;
using ui::SaveStatus;

namespace {

// Parses markdown into the editor's document tree, so each test can hand AutoSave a real document.
editor::Node note(const QString& markdown) {
    return editor::format::readMarkdown(markdown);
}

// Flushes and keeps the answer. A coroutine of its own: a lambda's captures would be gone
// when it resumes.
QCoro::Task<void> flushInto(AutoSave& save, std::optional<QList<SaveFailure>>& answer) {
    auto flush = save.flush();
    answer = co_await flush;
}

const QString a = QStringLiteral("/vault/a.md");
const QString b = QStringLiteral("/vault/b.md");

// Members are built in declaration order, so the timers and the disk exist before `save` takes
// them and outlive it when the fixture is torn down.
class AutoSaveTest : public ::testing::Test {
protected:
    // Moves the clock to `ms` after the start of the test.
    void at(qint64 ms) { timers.advance(ms - timers.now()); }

    ManualTimers timers;
    FakeDisk disk;
    AutoSave save{disk.function(), timers};
};

TEST_F(AutoSaveTest, ABurstOfChangesWritesOnceWithTheLastText) {
    // Changes at 0, 100 and 300 ms each restart the 400 ms quiet period, so the one write lands at
    // 700 and none at 699.
    save.noteChanged(a, note("h"));
    at(100);
    save.noteChanged(a, note("he"));
    at(300);
    save.noteChanged(a, note("hey *you*"));
    at(699);
    EXPECT_TRUE(disk.writes.isEmpty());
    at(700);
    ASSERT_EQ(disk.writes.size(), 1);
    EXPECT_EQ(disk.writes[0].path, a);
    EXPECT_EQ(disk.writes[0].text, "hey *you*");
    at(5000);
    EXPECT_EQ(disk.writes.size(), 1);
}

TEST_F(AutoSaveTest, WritesTheWritersTextOfTheDocumentAsOfTheLastChange) {
    // Headings, lists, quotes and code together check that the written text is the writer's output
    // for the document, not a copy of the input markdown.
    const editor::Node doc = note("# Title\n\n- one\n- two\n\n> quoted `code`");
    save.noteChanged(a, doc);
    at(400);
    ASSERT_EQ(disk.writes.size(), 1);
    EXPECT_EQ(disk.writes[0].text, editor::format::writeMarkdown(doc));
}

TEST_F(AutoSaveTest, StatusReadsSavingFromTheFirstChangeUntilTheSettleDelayAfterTheWrite) {
    // Only two signals are expected, "Saving" at the first change and "Saved" at the end; the
    // second change and the write starting send none.
    QSignalSpy changes(&save, &AutoSave::statusChanged);
    EXPECT_EQ(save.status(), SaveStatus::Saved);
    disk.holding = true;
    save.noteChanged(a, note("x"));
    EXPECT_EQ(save.status(), SaveStatus::Saving);
    at(200);
    save.noteChanged(a, note("xy"));
    // The second change at 200 moves the write to 600; because the disk holds it, it only
    // completes at the release at 900.
    at(900); // the write started at 600 and is still under way
    EXPECT_EQ(save.status(), SaveStatus::Saving);
    disk.releaseOne();
    // 900 plus the 600 ms settle delay gives 1500, so 1499 still reads "Saving".
    at(1499);
    EXPECT_EQ(save.status(), SaveStatus::Saving);
    at(1500);
    EXPECT_EQ(save.status(), SaveStatus::Saved);
    EXPECT_EQ(changes.size(), 2);
}

// The settle delays are never cancelled: a change soon after a write shows "Saved" again
// when that write's delay runs out, though its own save is still waiting.
TEST_F(AutoSaveTest, SettleDelayOfAnEarlierWriteRunsOutDuringALaterBurst) {
    save.noteChanged(a, note("one"));
    // The write lands at 400 and completes at once, so its settle delay ends at 1000, while the
    // next change at 800 waits until 1200.
    at(400); // written; settles at 1000
    at(800);
    save.noteChanged(a, note("one two"));
    at(999);
    EXPECT_EQ(save.status(), SaveStatus::Saving);
    at(1000);
    EXPECT_EQ(save.status(), SaveStatus::Saved);
    EXPECT_EQ(disk.writes.size(), 1);
    at(1200);
    EXPECT_EQ(disk.writes.size(), 2);
    EXPECT_EQ(disk.writes[1].text, "one two");
    EXPECT_EQ(save.status(), SaveStatus::Saved);
}

TEST_F(AutoSaveTest, ChangesInTwoNotesWriteBoth) {
    save.noteChanged(a, note("in a"));
    // Each note has its own quiet period: a's ends at 400 and b's at 500, so both are written by
    // 600, a first.
    at(100); // the user switched tabs and typed on
    save.noteChanged(b, note("in b"));
    at(600);
    EXPECT_EQ(disk.writes,
              (QList<FakeDisk::Write>{{a, QStringLiteral("in a")}, {b, QStringLiteral("in b")}}));
}

TEST_F(AutoSaveTest, FailedWriteShowsNotSavedAndIsTriedAgainUntilItSucceeds) {
    QSignalSpy changes(&save, &AutoSave::statusChanged);
    // The failure text joins the fake disk's "disk full" with the path.
    disk.failing = {a};
    save.noteChanged(a, note("words"));
    at(400);
    EXPECT_EQ(save.status(), SaveStatus::NotSaved);
    EXPECT_EQ(save.failures(), (QList<SaveFailure>{{a, "disk full: " + a}}));
    at(1000); // the settle delay does not hide the failure
    EXPECT_EQ(save.status(), SaveStatus::NotSaved);
    // The failure at 400 schedules a retry for 5400; the retry also fails, so the next one falls
    // at 10400, which succeeds once the disk stops failing.
    at(5399);
    EXPECT_EQ(disk.writes.size(), 1);
    at(5400);
    EXPECT_EQ(disk.writes.size(), 2);
    EXPECT_EQ(save.status(), SaveStatus::NotSaved);
    disk.failing.clear();
    at(10400);
    ASSERT_EQ(disk.writes.size(), 3);
    EXPECT_EQ(disk.writes[2].text, "words");
    EXPECT_EQ(save.status(), SaveStatus::Saved);
    EXPECT_TRUE(save.failures().isEmpty());
    // After the success no retries remain, so no further write happens however long the clock
    // runs.
    at(60000);
    EXPECT_EQ(disk.writes.size(), 3);
    EXPECT_EQ(changes.size(), 3); // "Saving…", "Not saved", "Saved"
}

TEST_F(AutoSaveTest, NextChangeOfAFailedNoteTriesAgainAtOnceWithTheFullText) {
    disk.failing = {a};
    save.noteChanged(a, note("first"));
    at(400);
    ASSERT_EQ(save.status(), SaveStatus::NotSaved);
    disk.failing.clear();
    // The change at 1000 still shows "Not saved"; its write at 1400 succeeds, shows "Saving"
    // during the 600 ms settle, and reads "Saved" at 2000.
    at(1000);
    save.noteChanged(a, note("first second"));
    EXPECT_EQ(save.status(), SaveStatus::NotSaved);
    at(1400);
    ASSERT_EQ(disk.writes.size(), 2);
    EXPECT_EQ(disk.writes[1].text, "first second");
    EXPECT_EQ(save.status(), SaveStatus::Saving);
    at(2000);
    EXPECT_EQ(save.status(), SaveStatus::Saved);
    at(10000); // the earlier retry was replaced by the change's save
    EXPECT_EQ(disk.writes.size(), 2);
}

TEST_F(AutoSaveTest, WritesOfOneNoteNeverOverlap) {
    // The second change's quiet period ends at 800, but a's first write is still held, so the
    // second write waits until the first is released and then runs at once.
    disk.holding = true;
    save.noteChanged(a, note("old"));
    at(400);
    save.noteChanged(a, note("new"));
    at(800);
    EXPECT_EQ(disk.writes.size(), 1); // the second waits for the first
    EXPECT_EQ(disk.held(), 1);
    disk.holding = false;
    disk.releaseOne();
    ASSERT_EQ(disk.writes.size(), 2);
    EXPECT_EQ(disk.writes[1].text, "new");
    EXPECT_EQ(disk.files.value(a), "new");
}

TEST_F(AutoSaveTest, KnowsTheUnsavedDocumentAndItsOwnWrite) {
    const editor::Node typed = note("typed");
    disk.holding = true;
    save.noteChanged(a, typed);
    // The unsaved document is the very instance handed in, not a copy, and it stays there until
    // its write completes.
    ASSERT_TRUE(save.unsavedDocument(a));
    EXPECT_TRUE(save.unsavedDocument(a)->sameInstance(typed));
    EXPECT_FALSE(save.unsavedDocument(b));
    at(400);
    EXPECT_TRUE(save.unsavedDocument(a)); // under way, not on disk yet
    EXPECT_TRUE(save.isWriting(a, "typed"));
    EXPECT_FALSE(save.isWriting(a, "other"));
    EXPECT_FALSE(save.isWriting(b, "typed"));
    disk.releaseOne();
    EXPECT_FALSE(save.unsavedDocument(a));
    EXPECT_FALSE(save.isWriting(a, "typed"));

    disk.holding = false;
    disk.failing = {a};
    // A failed write leaves its document as unsaved, so the text that did not reach the disk can
    // still be read back.
    save.noteChanged(a, note("failed"));
    at(800);
    ASSERT_TRUE(save.unsavedDocument(a));
    EXPECT_EQ(editor::format::writeMarkdown(*save.unsavedDocument(a)), "failed");
}

TEST_F(AutoSaveTest, FlushWritesWaitingSavesAtOnceAndWaitsForWritesUnderWay) {
    // Three writes in all: b's failed one at 400, then a's and b's second try, both started by the
    // flush without waiting for the clock.
    disk.failing = {b};
    save.noteChanged(b, note("b text"));
    at(400); // b failed and waits for its retry
    disk.holding = true;
    save.noteChanged(a, note("a text"));
    std::optional<QList<SaveFailure>> failed;
    auto flushing = flushInto(save, failed);
    EXPECT_EQ(disk.writes.size(), 3); // a now, b once more
    EXPECT_FALSE(failed);
    // After one release one write is still held, so the flush has not finished; it finishes only
    // when both are released.
    disk.releaseOne();
    QCoreApplication::processEvents();
    EXPECT_FALSE(failed); // b is still being written
    disk.releaseOne();
    ASSERT_TRUE(waitUntil([&] { return failed.has_value(); }));
    EXPECT_EQ(disk.files.value(a), "a text");
    EXPECT_EQ(*failed, (QList<SaveFailure>{{b, "disk full: " + b}}));
    // a's quiet period would have ended at 800; the flush already wrote it, so nothing more is
    // written by 1000.
    at(1000);
    EXPECT_EQ(disk.writes.size(), 3); // a's quiet period was used up by the flush
}

TEST_F(AutoSaveTest, FlushWithNothingWaitingCompletesAtOnce) {
    // The write at 400 is complete, so with nothing waiting or running the flush answers before
    // flushInto returns.
    save.noteChanged(a, note("x"));
    at(400);
    std::optional<QList<SaveFailure>> failed;
    auto flushing = flushInto(save, failed);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->isEmpty());
    EXPECT_EQ(disk.writes.size(), 1);
}

// The AutoSave is destroyed while its write is held; the write still reaches the disk when
// released, and no settle delay is left on the clock.
TEST(AutoSaveLifetime, AWriteThatCompletesAfterTheAutoSaveIsGoneIsHarmless) {
    ManualTimers timers;
    FakeDisk disk;
    disk.holding = true;
    {
        AutoSave save(disk.function(), timers);
        save.noteChanged(a, note("x"));
        timers.advance(400);
        ASSERT_EQ(disk.held(), 1);
    }
    disk.releaseOne();
    EXPECT_EQ(disk.files.value(a), "x");
    EXPECT_EQ(timers.waiting(), 0);
}

} // namespace
