/*
 * Implements the edit subcommand. It reads a note file as markdown into an EditScriptRunner, feeds
 * it the script from stdin one line at a time, and writes the resulting document to stdout, either
 * as markdown or, with --doc, as one line of compact JSON holding the document and its selection.
 * The first failing script line stops the run, and its 1-based number is printed on stderr.
 * Argument errors return 2; read, write and script errors return 1.
 */
#include "edit_command.h"

#include "edit_script.h"

#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "editor/model/json.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace zorel::cli {

namespace {

constexpr const char* usage = "Usage: zorel-cli edit [--doc] FILE < script\n";

// Gives each selection kind its JSON name; a kind not listed here gets an empty name.
QString selectionKind(editor::Selection::Kind kind) {
    switch (kind) {
    case editor::Selection::Kind::Text:
        return QStringLiteral("text");
    case editor::Selection::Kind::Node:
        return QStringLiteral("node");
    case editor::Selection::Kind::All:
        return QStringLiteral("all");
    case editor::Selection::Kind::Gap:
        return QStringLiteral("gap");
    }
    return {};
}

QByteArray documentJson(const editor::EditorState& state) {
    const editor::Selection& selection = state.selection();
    const QJsonObject json{{QStringLiteral("doc"), editor::nodeToJson(state.doc())},
                           {QStringLiteral("selection"),
                            QJsonObject{{QStringLiteral("type"), selectionKind(selection.kind())},
                                        {QStringLiteral("anchor"), selection.anchor()},
                                        {QStringLiteral("head"), selection.head()}}}};
    // Compact JSON has no line break of its own, so one is appended to end the single output line.
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

int runEditCommand(const QStringList& arguments) {
    QTextStream err(stderr);
    QStringList files = arguments;
    // --doc may appear anywhere among the arguments, and every copy is removed; what remains must
    // be exactly one file. For example, "--doc a.md" and "a.md --doc" both work, while "--x a.md"
    // fails.
    const bool printDocument = files.removeAll(QStringLiteral("--doc")) > 0;
    if (files.size() != 1 || files.first().startsWith(QStringLiteral("--"))) {
        err << "zorel-cli edit: expected one FILE\n" << usage;
        return 2;
    }
    QFile note(files.first());
    if (!note.open(QIODevice::ReadOnly)) {
        err << "zorel-cli edit: cannot read " << files.first() << ": " << note.errorString()
            << '\n';
        return 1;
    }
    // Invalid UTF-8 becomes replacement characters, as when a note is opened.
    EditScriptRunner runner(editor::format::readMarkdown(QString::fromUtf8(note.readAll())));

    QFile script;
    if (!script.open(stdin, QIODevice::ReadOnly)) {
        err << "zorel-cli edit: cannot read standard input\n";
        return 1;
    }
    // Splitting on line feeds and then chopping a trailing carriage return accepts both LF and
    // CRLF scripts. A final newline yields an empty last line, which the runner skips.
    const QStringList lines = QString::fromUtf8(script.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (const auto problem = runner.run(line)) {
            err << "zorel-cli edit: line " << (i + 1) << ": " << *problem << '\n';
            return 1;
        }
    }

    const editor::EditorState& state = runner.session().state();
    const QByteArray output =
        printDocument ? documentJson(state) : editor::format::writeMarkdown(state.doc()).toUtf8();
    QFile out;
    // A failed open or write of stdout gives status 1 with no message.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(output) < 0)
        return 1;
    return 0;
}

} // namespace zorel::cli
