/*
 * Dispatches a zorel-cli run to one subcommand chosen by its first argument, after handling
 * --help, -h and --version itself. The subcommands live in one static table that both the
 * dispatcher and the usage text walk, so a row added there becomes both reachable and listed. The
 * arguments after the name are passed to the command, and its return value becomes the exit
 * status. With no arguments, usage goes to stderr; an unknown name prints an error on stderr; both
 * cases return 2.
 */
#include "cli_commands.h"

#include "edit_command.h"
#include "host/app_identity.h"
#include "layout_command.h"
#include "note_command.h"
#include "palette_command.h"
#include "vault_commands.h"

#include <QTextStream>

#include <functional>

namespace zorel::cli {

namespace {

// One subcommand row. run receives the arguments after the name and returns the exit status.
struct Command {
    const char* name;                                     // first argument that selects it
    const char* summary;                                  // one line for --help
    std::function<int(const QStringList& arguments)> run; // arguments after the name
};

// Every subcommand, in the order --help lists them.
const QList<Command>& commandTable() {
    // A function-local static, built once on the first call.
    static const QList<Command> table{
        {"links", "Print the wiki-link targets of the note on stdin.", runLinks},
        {"vault", "vault tree|graph DIR: print a vault's tree or link graph as JSON.", runVault},
        {"layout", "Lay out graph JSON from stdin and print the node positions.", runLayoutCommand},
        {"note",
         "note fmt|doc|html: read a note on stdin and print it written back, as "
         "document JSON or as HTML.",
         runNoteCommand},
        {"palette", "palette DIR QUERY: print the command palette's rows for QUERY.",
         runPaletteCommand},
        {"edit",
         "edit [--doc] FILE: run the editing script on stdin (type, key, select, "
         "paste, toolbar, undo, wait...) on the note and print its markdown.",
         runEditCommand},
    };
    return table;
}

void printUsage(QTextStream& out) {
    out << "Usage: zorel-cli COMMAND [ARGUMENTS]\n\n"
           "Works on Zorel vaults and notes from the command line.\n\n";
    if (!commandTable().isEmpty()) {
        out << "Commands:\n";
        // Pads each name to 22 columns so the summaries line up; a longer name is not cut, it only
        // pushes its summary right.
        for (const Command& command : commandTable())
            out << "  " << QString::fromLatin1(command.name).leftJustified(22) << ' '
                << command.summary << '\n';
        out << '\n';
    }
    out << "Options:\n"
           "  --help                 Show this help and exit.\n"
           "  --version              Show the version and exit.\n";
}

} // namespace

int runCommand(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A missing command is a usage error, so the text goes to stderr with status 2, whereas an
    // explicit --help prints to stdout with 0.
    if (arguments.isEmpty()) {
        printUsage(err);
        return 2;
    }
    const QString& first = arguments.first();
    if (first == u"--help" || first == u"-h") {
        printUsage(out);
        return 0;
    }
    if (first == u"--version") {
        out << "zorel-cli " << host::identity::version << '\n';
        return 0;
    }
    for (const Command& command : commandTable()) {
        if (first == QLatin1String(command.name)) {
            // Flushes this stream before stdout is handed to the command, which writes through
            // streams of its own.
            out.flush();
            return command.run(arguments.mid(1));
        }
    }
    err << "zorel-cli: unknown command '" << first << "'\nTry 'zorel-cli --help'.\n";
    return 2;
}

} // namespace zorel::cli
