#pragma once

// Table-driven cases through an editing session: a document with the selection marked by
// tags, a few steps, and the document (and, when tagged, the cursor) that must result.
//   {"bold by stars", doc(p("<a>")), {"type **b**", "type x"}, doc(p(strong("b"), "x"))}
// Steps: "type TEXT" types each character as a key press ("\n" is Enter), "key CHORD",
// "undo", "redo", "wait MS", "paste-text TEXT", "paste-html HTML", "paste-code MODE TEXT".

#include "editor/commands/editor_session.h"

#include "builder.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorel::editor::commands::test {

using namespace zorel::editor::test;

struct SessionCase {
    const char* name;
    Doc before;
    std::vector<std::string> steps;
    Doc after;
};

// What a failing case reports for its parameter.
inline void PrintTo(const SessionCase& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

class ScriptedSession {
public:
    explicit ScriptedSession(const Doc& before, Platform platform = Platform::Other)
        : session(
              before.node, [this] { return now; }, platform),
          m_platform(platform) {
        const EditorState initial = stateFor(before);
        Transaction tr = session.state().tr();
        tr.setSelection(initial.selection());
        session.apply(std::move(tr));
    }

    void step(const std::string& line) {
        const QString text = QString::fromStdString(line);
        const qsizetype space = text.indexOf(u' ');
        const QString name = space < 0 ? text : text.left(space);
        const QString argument = space < 0 ? QString() : text.mid(space + 1);
        if (name == u"type") {
            for (qsizetype i = 0; i < argument.size(); ++i) {
                if (argument[i] == u'\n') {
                    session.handleKey(*parseChord(QStringLiteral("Enter"), Platform::Other));
                    continue;
                }
                const qsizetype length = argument[i].isHighSurrogate() ? 2 : 1;
                session.typeText(argument.mid(i, length));
                i += length - 1;
            }
        } else if (name == u"key") {
            const auto chord = parseChord(argument, platform());
            ASSERT_TRUE(chord) << line;
            if (!session.handleKey(*chord))
                session.moveByKey(*chord);
        } else if (name == u"undo") {
            session.undo();
        } else if (name == u"redo") {
            session.redo();
        } else if (name == u"paste-text") {
            session.paste({QString(), argument, std::nullopt});
        } else if (name == u"paste-html") {
            session.paste({argument, QString(), std::nullopt});
        } else if (name == u"paste-code") {
            const qsizetype split = argument.indexOf(u' ');
            session.paste({QString(), argument.mid(split + 1), argument.left(split)});
        } else if (name == u"wait") {
            now += argument.toLongLong();
        } else {
            FAIL() << "unknown step " << line;
        }
    }

    Platform platform() const { return m_platform; }

    qint64 now = 0;
    EditorSession session;

private:
    Platform m_platform;
};

inline void expectCase(const SessionCase& c, Platform platform = Platform::Other) {
    SCOPED_TRACE(c.name);
    ScriptedSession scripted(c.before, platform);
    for (const std::string& line : c.steps)
        scripted.step(line);
    const EditorState& state = scripted.session.state();
    EXPECT_EQ(state.doc(), c.after.node) << c.name;
    if (c.after.has("b")) {
        EXPECT_EQ(state.selection().anchor(), c.after.tag("a")) << c.name << ": anchor";
        EXPECT_EQ(state.selection().head(), c.after.tag("b")) << c.name << ": head";
    } else if (c.after.has("a")) {
        EXPECT_EQ(state.selection().head(), c.after.tag("a")) << c.name << ": cursor";
    }
}

} // namespace zorel::editor::commands::test
