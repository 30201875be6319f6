#include "cli_commands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    return zorel::cli::runCommand(QCoreApplication::arguments().mid(1));
}
