/*
 * Table tests for extracting wiki link targets and for trimming a target. Each row gives a text
 * and the targets expected in order.
 */
#include "store/wiki_links.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace zorel::store;

TEST(WikiLinks, ExtractsTargetsAsTheNoteFormDefinesThem) {
    // The rows show that targets keep their case and are not deduplicated, and that a target with
    // "#" yields nothing. A line break drops the link if it is in the target but not if it is in
    // the alias, and only the text before the first "|" counts. "[[]]" yields nothing while a
    // blank target yields "". Code spans and blocks are not excluded.
    const struct {
        QString text;
        QStringList targets;
    } cases[] = {
        {"[[Alpha]] [[ alpha ]] [[ALPHA|see here]]", {"Alpha", "alpha", "ALPHA"}},
        {"[[Alpha#Intro]] and [[Alpha#Intro|x]]", {}},
        {"[[Al\npha]]", {}},
        {"[[Alpha|multi\nline alias]]", {"Alpha"}},
        {"[[[Alpha]]", {"[Alpha"}},
        {"[[a|b|c]]", {"a"}},
        {"[[]]", {}},
        {"[[   ]]", {""}},
        {QString("[[\u00A0Alpha\uFEFF\u2003]]"), {"Alpha"}},
        {"[[a]][[b]]x[[c]]", {"a", "b", "c"}},
        {"`[[code]]`\n\n```\n[[block]]\n```", {"code", "block"}},
        // The escaped form comes after every plain one and keeps its backslashes.
        {R"(\[\[Beta\]\] [[Alpha]] \[\[Gam\*ma|g\]\])", {"Alpha", "Beta", R"(Gam\*ma)"}},
        {R"(\[\[Beta#x\]\])", {}},
        {"no links [here] or [[here", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractWikiLinkTargets(c.text), c.targets) << c.text.toStdString();
}

TEST(WikiLinks, TrimsUnicodeWhiteSpaceButNotOtherCharacters) {
    // Tab, line breaks, the line separator, the no-break space and the ideographic space are
    // trimmed from both ends. The inner space stays.
    EXPECT_EQ(trimLinkTarget(QString("\t\r\n\u2028 x y\u00A0\u3000")), "x y");
    EXPECT_EQ(trimLinkTarget(QString("\u200Bx")),
              QString("\u200Bx")); // zero-width space is no space
}
