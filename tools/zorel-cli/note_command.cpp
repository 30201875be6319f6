#include "note_command.h"

#include "editor/format/html_writer.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "editor/model/json.h"
#include "standard_input.h"
#include "standard_output.h"

#include <QJsonDocument>
#include <QTextStream>

namespace zorel::cli {

namespace {

constexpr const char* usage = "Usage: zorel-cli note fmt|doc|html < note.md\n"
                              "  fmt   print the note as Zorel writes it back\n"
                              "  doc   print the document read from the note as JSON\n"
                              "  html  print the document read from the note as HTML\n";

// A text stream is set up only when there is an error to print: its first use pulls in
// enough of Qt (objects, locale, file engine) to take a noticeable share of a short call.
void printError(const QString& message) {
    QTextStream(stderr) << message;
}

} // namespace

int runNoteCommand(const QStringList& arguments) {
    const QString subcommand = arguments.value(0);
    if (arguments.size() != 1 ||
        !(subcommand == u"fmt" || subcommand == u"doc" || subcommand == u"html")) {
        printError(QStringLiteral("zorel-cli note: expected one of fmt, doc, html\n") +
                   QLatin1String(usage));
        return 2;
    }
    QString problem;
    std::optional<QByteArray> input = readStandardInput(problem);
    if (!input) {
        printError(QStringLiteral("zorel-cli note: cannot read standard input: ") + problem +
                   u'\n');
        return 1;
    }
    // Invalid UTF-8 becomes replacement characters, as when a note is opened.
    const editor::Node document = editor::format::readMarkdownUtf8(*input);
    // The input goes before the output is made, so that a long note is not held twice.
    input.reset();

    QByteArray output;
    if (subcommand == u"fmt") {
        output = editor::format::writeMarkdownUtf8(document);
    } else if (subcommand == u"doc") {
        output = QJsonDocument(editor::nodeToJson(document)).toJson(QJsonDocument::Compact);
    } else {
        const QString html = editor::format::documentToHtml(document);
        output = html.toUtf8();
    }
    if (subcommand != u"fmt")
        output += '\n';

    return writeStandardOutput(output) ? 0 : 1;
}

} // namespace zorel::cli
