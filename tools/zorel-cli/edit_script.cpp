/*
 * Runs a line-based editing script against an editing session for the edit subcommand. run splits
 * each line into a command word and its rest, unescapes text arguments, and maps the commands onto
 * the session's typing, key handling, pasting, undo, selection and toolbar commands. It returns a
 * message for a line it cannot carry out and nothing on success. Places in the document are named
 * either by numeric positions or by searching a flattened copy of the text that maps each
 * character back to its document position. The session reads its time from m_now, which the wait
 * command advances, so timing in the session follows the script rather than the clock.
 */
#include "edit_script.h"

#include "editor/commands/block_commands.h"
#include "editor/commands/insert_commands.h"
#include "editor/commands/link_commands.h"
#include "editor/commands/list_commands.h"
#include "editor/commands/mark_commands.h"
#include "editor/commands/quote_commands.h"

#include <QFile>
#include <QTextStream>

#include <exception>

namespace zorel::cli {

using namespace editor;
using namespace editor::commands;

namespace {

// Splits at the first space only, and with no space the rest is empty; for example, "link a b c"
// gives "link" and "a b c".
std::pair<QString, QString> splitFirstWord(const QString& text) {
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}

// The document's text with the position of each character, text blocks separated by a line
// feed, so that script lines can name places by the text around them.
struct DocumentText {
    QString text;
    // Has the same length as text. The line feed between two blocks maps to the end position of
    // the previous block's text.
    std::vector<int> positions; // of each character of `text`

    explicit DocumentText(const Node& doc) {
        int previousEnd = 0;
        // Returning false stops the walk from descending into a text block, whose text comes from
        // textContent; returning true keeps walking into containers.
        doc.descendants([&](const Node& node, int pos, const Node*, int) {
            if (!node.isTextblock())
                return true;
            if (!text.isEmpty()) {
                text += u'\n';
                positions.push_back(previousEnd);
            }
            const QString content = node.textContent();
            for (qsizetype i = 0; i < content.size(); ++i) {
                text += content[i];
                // A block's text starts one past its opening, so its i-th character sits at pos +
                // 1 + i. For example, a first paragraph at 0 holding "ab" gives positions 1 and 2.
                positions.push_back(pos + 1 + int(i));
            }
            previousEnd = pos + 1 + int(content.size());
            return false;
        });
    }
};

// Line feeds and tabs in typed text are sent as Enter and Tab chords, so the session handles them
// as those key presses instead of inserting them as characters.
std::optional<KeyChord> typedKey(QChar character) {
    if (character == u'\n')
        return KeyChord{QStringLiteral("Enter"), Qt::NoModifier};
    if (character == u'\t')
        return KeyChord{QStringLiteral("Tab"), Qt::NoModifier};
    return std::nullopt;
}

} // namespace

// Only \n, \t and a doubled backslash are escapes; any other backslash, and a lone one at the end,
// stays as written. For example, the four characters a, backslash, backslash, n become a,
// backslash, n.
QString unescapeArgument(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                result += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

// The clock lambda reads m_now on each call, so later changes made by wait are seen by the
// session.
EditScriptRunner::EditScriptRunner(const Node& doc) : m_session(doc, [this] { return m_now; }) {
    // The cursor starts at the end of the last text block.
    const Node& current = m_session.state().doc();
    // Searches backward from the document's end for the nearest text position, and falls back to
    // the end selection when there is none.
    const auto end =
        Selection::findFrom(current.resolve(current.content().size()), -1, Selection::Target::Text);
    setSelection(end ? *end : Selection::atEnd(current));
}

void EditScriptRunner::setSelection(const Selection& selection) {
    Transaction tr = m_session.state().tr();
    tr.setSelection(selection);
    m_session.apply(std::move(tr));
}

std::optional<QString> EditScriptRunner::run(const QString& line) {
    // Blank lines and lines starting with # are comments and do nothing.
    if (line.trimmed().isEmpty() || line.startsWith(u'#'))
        return std::nullopt;
    const auto [name, rest] = splitFirstWord(line);
    try {
        if (name == u"type")
            return type(unescapeArgument(rest));
        if (name == u"key")
            return key(rest.trimmed());
        if (name == u"select")
            return select(rest);
        if (name == u"select-text" || name == u"cursor-after")
            return selectText(unescapeArgument(rest),
                              name == u"cursor-after" ? Found::CursorAfter : Found::Selected);
        if (name == u"paste-text") {
            // The paste payload has three fields: paste-html fills the first, paste-text the
            // second, and paste-code the second and third, with its mode.
            m_session.paste({QString(), unescapeArgument(rest), std::nullopt});
            return std::nullopt;
        }
        if (name == u"paste-html") {
            m_session.paste({unescapeArgument(rest), QString(), std::nullopt});
            return std::nullopt;
        }
        if (name == u"paste-code") {
            const auto [mode, text] = splitFirstWord(rest);
            if (mode.isEmpty())
                return QStringLiteral("paste-code needs a MODE and a TEXT");
            m_session.paste({QString(), unescapeArgument(text), mode});
            return std::nullopt;
        }
        if (name == u"toolbar")
            return toolbar(rest);
        if (name == u"wait") {
            // wait does not sleep; it only moves the script's clock, e.g. "wait 500" adds 500 to
            // m_now. A negative or non-numeric value is refused.
            bool isNumber = false;
            const qint64 ms = rest.trimmed().toLongLong(&isNumber);
            if (!isNumber || ms < 0)
                return QStringLiteral("wait needs a number of milliseconds");
            m_now += ms;
            return std::nullopt;
        }
        // Checked before dispatch, so a stray argument to one of these five commands is reported
        // instead of ignored.
        if (!rest.trimmed().isEmpty() &&
            (name == u"undo" || name == u"redo" || name == u"select-all" ||
             name == u"cursor-start" || name == u"cursor-end"))
            return QStringLiteral("%1 takes no argument").arg(name);
        const Node& doc = m_session.state().doc();
        if (name == u"undo")
            m_session.undo();
        else if (name == u"redo")
            m_session.redo();
        else if (name == u"select-all")
            setSelection(Selection::all(doc));
        else if (name == u"cursor-start")
            setSelection(Selection::atStart(doc));
        else if (name == u"cursor-end")
            setSelection(Selection::atEnd(doc));
        else
            return QStringLiteral("unknown command '%1'").arg(name);
        return std::nullopt;
    } catch (const ReplaceError& error) {
        return QStringLiteral("the edit failed: %1").arg(error.message);
    } catch (const std::exception& error) {
        return QStringLiteral("the edit failed: %1").arg(QString::fromUtf8(error.what()));
    }
}

std::optional<QString> EditScriptRunner::type(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("type needs a TEXT");
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const auto chord = typedKey(text[i])) {
            m_session.handleKey(*chord);
            continue;
        }
        // A surrogate pair is typed as one unit so that a character outside the basic plane is not
        // split; a lone high surrogate at the end is typed alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        m_session.typeText(text.mid(i, length));
        i += length - 1;
    }
    return std::nullopt;
}

std::optional<QString> EditScriptRunner::key(const QString& chordText) {
    const auto chord = parseChord(chordText);
    if (!chord)
        return QStringLiteral("'%1' names no key").arg(chordText);
    // The session's key handling is tried first, then cursor movement; only a chord that neither
    // of them uses falls through to typing.
    if (m_session.handleKey(*chord) || m_session.moveByKey(*chord))
        return std::nullopt;
    // A character key without Mod or Alt types its character.
    const bool typing = !(chord->modifiers & ~Qt::ShiftModifier);
    if (typing && chord->key == u"Space")
        m_session.typeText(QStringLiteral(" "));
    else if (typing && chord->key.size() <= 2 && chord->key.front().isPrint())
        m_session.typeText(chord->modifiers & Qt::ShiftModifier ? chord->key.toUpper()
                                                                : chord->key);
    return std::nullopt;
}

std::optional<QString> EditScriptRunner::select(const QString& arguments) {
    const QStringList parts = arguments.split(u' ', Qt::SkipEmptyParts);
    bool fromOk = false;
    bool toOk = false;
    // value returns an empty string for a missing part, which fails toInt, so fewer than two parts
    // also get the usage message.
    const int from = parts.value(0).toInt(&fromOk);
    const int to = parts.value(1).toInt(&toOk);
    // Positions are bounded by the size of the top-level content; for example, a size of 7 accepts
    // 0 to 7.
    const int size = m_session.state().doc().content().size();
    if (parts.size() != 2 || !fromOk || !toOk)
        return QStringLiteral("select needs two positions FROM TO");
    if (from < 0 || to < 0 || from > size || to > size)
        return QStringLiteral("positions run from 0 to %1").arg(size);
    setSelection(Selection::text(m_session.state().doc(), from, to));
    return std::nullopt;
}

std::optional<QString> EditScriptRunner::selectText(const QString& text, Found placement) {
    if (text.isEmpty())
        return QStringLiteral("a TEXT to look for is needed");
    const DocumentText document(m_session.state().doc());
    // The first occurrence wins. The search can match across a block boundary through the line
    // feed that stands for it.
    const qsizetype found = document.text.indexOf(text);
    if (found < 0)
        return QStringLiteral("'%1' is not in the document").arg(text);
    const int from = document.positions[size_t(found)];
    // to is one past the last matched character's position; for example, "ab" at positions 1 and 2
    // gives the range 1 to 3.
    const int to = document.positions[size_t(found + text.size() - 1)] + 1;
    const Node& doc = m_session.state().doc();
    setSelection(placement == Found::CursorAfter ? Selection::cursor(doc, to)
                                                 : Selection::text(doc, from, to));
    return std::nullopt;
}

std::optional<QString> EditScriptRunner::toolbar(const QString& arguments) {
    const auto [name, value] = splitFirstWord(arguments.trimmed());
    std::optional<Command> command;
    // h1 to h3 map to heading levels 1 to 3 through the digit after the h.
    if (name == u"h1" || name == u"h2" || name == u"h3")
        command = toggleHeading(name.mid(1).toInt());
    else if (name == u"bold")
        command = toggleMark(MarkType::Bold);
    else if (name == u"italic")
        command = toggleMark(MarkType::Italic);
    else if (name == u"underline")
        command = toggleMark(MarkType::Underline);
    else if (name == u"strike")
        command = toggleMark(MarkType::Strike);
    else if (name == u"code")
        command = toggleMark(MarkType::Code);
    else if (name == u"bullet")
        command = toggleList(NodeType::BulletList);
    else if (name == u"ordered")
        command = toggleList(NodeType::OrderedList);
    else if (name == u"quote")
        command = toggleQuote();
    else if (name == u"rule")
        command = insertRule();
    // The toggles and the rule take no value, so a value given to one of them is an error.
    if (command) {
        if (!value.isEmpty())
            return QStringLiteral("toolbar %1 takes no value").arg(name);
        m_session.run(*command);
        return std::nullopt;
    }
    // These four commands need a value. Checking first keeps each branch below from running with
    // an empty one.
    if (value.isEmpty() &&
        (name == u"font-size" || name == u"color" || name == u"link" || name == u"image"))
        return QStringLiteral("toolbar %1 needs a value").arg(name);
    if (name == u"font-size") {
        m_session.run(setTextStyle(QStringLiteral("fontSize"), value));
    } else if (name == u"color") {
        // "reset" removes the colour; any other value is set as the colour style.
        m_session.run(value == u"reset" ? removeTextColor()
                                        : setTextStyle(QStringLiteral("color"), value));
    } else if (name == u"link") {
        // Everything up to the first space is the address, and the rest, unescaped, becomes the
        // link text.
        const auto [address, text] = splitFirstWord(value);
        m_session.run(confirmLink(address, unescapeArgument(text)));
    } else if (name == u"image") {
        insertImageFile(unescapeArgument(value));
    } else {
        return QStringLiteral("unknown toolbar command '%1'").arg(name);
    }
    return std::nullopt;
}

// A file that cannot be read is reported on stderr but does not fail the script line. Otherwise
// its bytes and path go to imageDataAddress, and the result is inserted as an image.
std::optional<QString> EditScriptRunner::insertImageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // As in the editor: the failure is logged and the note stays as it was.
        QTextStream(stderr) << "Image insert error: " << file.errorString() << '\n';
        return std::nullopt;
    }
    m_session.run(insertImage(imageDataAddress(path, file.readAll())));
    return std::nullopt;
}

} // namespace zorel::cli
