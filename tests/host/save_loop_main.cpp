// save_loop NOTE: saves NOTE over and over, alternating between two texts, until it is
// killed. Writes one byte to stdout once the first save is done.
#include "host/file_system.h"

#include <QFileInfo>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QString note = QString::fromLocal8Bit(argv[1]);
    zorel::host::PathScope scope(Qt::CaseSensitive);
    scope.allowFolder(QFileInfo(note).path(), zorel::host::Subfolders::Included);
    const zorel::host::FileSystem files(scope);
    const QByteArray texts[] = {QByteArray(200'000, 'a'), QByteArray(300'000, 'b')};
    for (int save = 0;; ++save) {
        if (!files.writeTextFile(note, texts[save % 2]))
            return 1;
        if (save == 0 && ::write(STDOUT_FILENO, "s", 1) != 1)
            return 1;
    }
}
