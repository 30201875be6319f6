/*
 * Builds random Markdown-like note text from a generator the caller owns, so the same generator
 * state and target size give the same note. The note starts with a heading line. Blocks separated
 * by blank lines are then added until the length reaches targetBytes.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace zorel::generators {

// A note with what notes hold: headings, paragraphs with marks, links and wiki links,
// lists, a quote, code, and the HTML fragments for underline and colour.
inline QString generatedNote(std::mt19937& random, int targetBytes) {
    static const QStringList words{"alpha", "note",   "graph", "vault",   "link", "idea",
                                   "Zorel", "market", "draft", "meeting", "todo", "plan"};
    // Each call draws one number from the generator, so the order of calls fixes the output for a
    // given seed.
    auto word = [&] { return words[int(random() % words.size())]; };
    auto sentence = [&](int length) {
        QStringList parts;
        for (int i = 0; i < length; ++i) {
            // Of the 14 outcomes, 0 to 5 produce marked forms: a bold pair, italic, a link, an
            // escaped wiki link, a code span and underline. The other 8 produce a plain word.
            switch (random() % 14) {
            case 0:
                parts << QStringLiteral("**%1 %2**").arg(word(), word());
                break;
            case 1:
                parts << QStringLiteral("*%1*").arg(word());
                break;
            case 2:
                parts << QStringLiteral("[%1](https://example.org/%2)").arg(word(), word());
                break;
            case 3:
                // Produces the backslash-escaped form \[\[word\]\], which the wiki link tests show
                // is extracted as well.
                parts << QStringLiteral("\\[\\[%1\\]\\]").arg(word());
                break;
            case 4:
                parts << QStringLiteral("`%1()`").arg(word());
                break;
            case 5:
                parts << QStringLiteral("<u>%1</u>").arg(word());
                break;
            default:
                parts << word();
            }
        }
        return parts.join(u' ') + u'.';
    };
    QString note = QStringLiteral("# ") + word() + QStringLiteral("\n\n");
    // size() counts UTF-16 units, which equal bytes for these ASCII words. The last block can
    // overshoot, so the result is at least targetBytes long.
    while (note.size() < targetBytes) {
        // Cases 0 to 4 give a heading, a bullet list with a nested item, a numbered list, a quote
        // and a code block. Cases 5 to 7, three in eight, give a 30-word paragraph.
        switch (random() % 8) {
        case 0:
            note += QStringLiteral("## ") + word() + u' ' + word();
            break;
        case 1:
            for (int i = 0; i < 4; ++i)
                note += QStringLiteral("- ") + sentence(6) + u'\n';
            note += QStringLiteral("  - ") + sentence(4);
            break;
        case 2:
            for (int i = 1; i <= 3; ++i)
                note += QString::number(i) + QStringLiteral(". ") + sentence(5) + u'\n';
            // Removes the list's trailing newline, so every block ends the same way before the
            // "\n\n" added below.
            note.chop(1);
            break;
        case 3:
            note += QStringLiteral("> ") + sentence(12);
            break;
        case 4:
            note += QStringLiteral("```cpp\nint main() {\n    return 0;\n}\n```");
            break;
        default:
            note += sentence(30);
        }
        note += QStringLiteral("\n\n");
    }
    return note;
}

} // namespace zorel::generators
