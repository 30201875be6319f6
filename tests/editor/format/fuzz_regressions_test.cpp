// Every input the fuzzers ever failed on (fuzz/regressions) and their seeds, replayed: each
// reads as markdown in both modes and as pasted HTML, and its first save is final.
#include "editor/format/html_reader.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace zorel::editor::format {
namespace {

QString fmt(const QString& markdown) {
    return writeMarkdown(readMarkdown(markdown));
}

TEST(FuzzRegressions, EveryKeptInputReadsAndSavesOnceForGood) {
    int replayed = 0;
    for (const char* folder : {"regressions", "corpus"}) {
        QDirIterator files(QStringLiteral(ZOREL_FUZZ_DIR "/") + QLatin1String(folder), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            readMarkdownInline(text);
            const QString once = fmt(text);
            EXPECT_EQ(fmt(once), once) << file.fileName().toStdString();
            const QString pasted = writeMarkdown(documentFromHtml(text));
            EXPECT_EQ(fmt(pasted), pasted) << file.fileName().toStdString() << " as HTML";
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 10);
}

} // namespace
} // namespace zorel::editor::format
