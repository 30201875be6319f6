#include "cli_commands.h"
#include "note_command.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // Reading and writing a note needs no application object and no event loop: scripts
    // that format many notes, one call each, do not pay for setting them up every time.
    if (argc >= 2 && std::strcmp(argv[1], "note") == 0) {
        QStringList arguments;
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const int status = zorel::cli::runNoteCommand(arguments);
        // The command has written all it prints and holds nothing the system does not
        // reclaim: ending here skips tearing down every loaded library, which would touch
        // pages of each that the call never needed.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    QCoreApplication application(argc, argv);
    return zorel::cli::runCommand(QCoreApplication::arguments().mid(1));
}
