// Writes the notes the note format benchmark reads into a folder, to measure other things
// on the same notes (the peak memory of `zorel-cli note fmt`, its output before and after a
// change): note-100kb.md, note-1mb.md and note-12mb.md (the vault's notes joined).
#include "bench_notes.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

bool writeNote(const QString& folder, const QString& name, const QString& note) {
    QFile file(folder + u'/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(note.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("Usage: write_bench_notes FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool written = writeNote(folder, QStringLiteral("note-100kb.md"),
                                   zorel::bench::generatedNoteOfSize(100 * 1024)) &&
                         writeNote(folder, QStringLiteral("note-1mb.md"),
                                   zorel::bench::generatedNoteOfSize(1024 * 1024)) &&
                         writeNote(folder, QStringLiteral("note-12mb.md"),
                                   zorel::bench::generatedVaultNotes().join(QString()));
    if (!written) {
        std::fputs("write_bench_notes: cannot write the notes\n", stderr);
        return 1;
    }
    return 0;
}
