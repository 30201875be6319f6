#include "note_command.h"

#include "editor/format/html_writer.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "editor/model/json.h"
#include "standard_input.h"

#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

namespace zorel::cli {

namespace {

constexpr const char* usage = "Usage: zorel-cli note fmt|doc|html < note.md\n"
                              "  fmt   print the note as Zorel writes it back\n"
                              "  doc   print the document read from the note as JSON\n"
                              "  html  print the document read from the note as HTML\n";

} // namespace

int runNoteCommand(const QStringList& arguments) {
    QTextStream err(stderr);
    const QString subcommand = arguments.value(0);
    if (arguments.size() != 1 ||
        !(subcommand == u"fmt" || subcommand == u"doc" || subcommand == u"html")) {
        err << "zorel-cli note: expected one of fmt, doc, html\n" << usage;
        return 2;
    }
    QString problem;
    std::optional<QByteArray> input = readStandardInput(problem);
    if (!input) {
        err << "zorel-cli note: cannot read standard input: " << problem << '\n';
        return 1;
    }
    // Invalid UTF-8 becomes replacement characters, as when a note is opened.
    QString markdown = QString::fromUtf8(*input);
    input.reset();
    const editor::Node document = editor::format::readMarkdown(markdown);
    // The input goes before the output is made, so that a long note is not held twice.
    markdown.clear();

    QByteArray output;
    if (subcommand == u"fmt")
        output = editor::format::writeMarkdown(document).toUtf8();
    else if (subcommand == u"doc")
        output = QJsonDocument(editor::nodeToJson(document)).toJson(QJsonDocument::Compact);
    else
        output = editor::format::documentToHtml(document).toUtf8();
    if (subcommand != u"fmt")
        output += '\n';

    QFile stdoutFile;
    if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(output) < 0)
        return 1;
    return 0;
}

} // namespace zorel::cli
