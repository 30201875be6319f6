#include "cli_commands.h"

#include "host/app_identity.h"

#include <QTextStream>

#include <cstdio>

namespace zorel::cli {

namespace {

constexpr auto usage = R"(Usage: zorel-cli COMMAND [ARGUMENTS]

Works on Zorel vaults and notes from the command line.

Options:
  --help       Show this help and exit.
  --version    Show the version and exit.
)";

} // namespace

int runCommand(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.isEmpty() || arguments.first() == u"--help" || arguments.first() == u"-h") {
        (arguments.isEmpty() ? err : out) << usage;
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.first() == u"--version") {
        out << "zorel-cli " << host::identity::version << '\n';
        return 0;
    }
    err << "zorel-cli: unknown command '" << arguments.first() << "'\n"
        << "Try 'zorel-cli --help'.\n";
    return 2;
}

} // namespace zorel::cli
