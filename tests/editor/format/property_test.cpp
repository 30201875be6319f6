// Properties of the note format over many generated inputs: a document the reader can give
// reads back from its written text unchanged, and a text reaches its final form on its first
// save (fmt(fmt(x)) = fmt(x)). Each run checks a few thousand seeded inputs within a time
// bound; ZOREL_PROPERTY_SEED=N starts from another seed. A failure prints its seed and the
// least input, made smaller from the failing one, that still fails.
#include "commonmark_examples.h"
#include "document_generator.h"
#include "editor/format/markdown_reader.h"
#include "editor/format/markdown_writer.h"
#include "shrink.h"

#include "editor/model/json.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace zorel::editor::format {
namespace {

using test::DocumentShape;
using test::generateDocument;
using test::hasHeldShape;
using test::shrinkDocument;
using test::shrinkText;

QString fmt(const QString& markdown) {
    return writeMarkdown(readMarkdown(markdown));
}

unsigned firstSeed() {
    const char* seed = std::getenv("ZOREL_PROPERTY_SEED");
    return seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 1u;
}

std::string compact(const Node& node) {
    return QJsonDocument(nodeToJson(node)).toJson(QJsonDocument::Compact).toStdString();
}

// Checks the property for seeds from the first on, up to `count` of them or until the time
// is up. At the first seed where it fails, prints the seed and what `explain` makes of it:
// the least input that still fails.
void forSeeds(int count, const std::function<bool(unsigned seed)>& holds,
              const std::function<std::string(unsigned seed)>& explain) {
    QElapsedTimer timer;
    timer.start();
    int checked = 0;
    for (unsigned seed = firstSeed(); checked < count && timer.elapsed() < 20000; ++seed) {
        ++checked;
        if (!holds(seed)) {
            ADD_FAILURE() << "seed " << seed << " (ZOREL_PROPERTY_SEED=" << seed
                          << " starts there)\n"
                          << explain(seed);
            return;
        }
    }
    EXPECT_GT(checked, 100);
}

bool readsBack(const Node& document) {
    return readMarkdown(writeMarkdown(document)) == document;
}

// Whether the text is in its final form once saved.
bool firstSaveIsFinal(const QString& markdown) {
    const QString once = fmt(markdown);
    return fmt(once) == once;
}

std::string explainSaves(const QString& markdown) {
    const QString once = fmt(markdown);
    return "--- text:\n" + markdown.toStdString() + "\n--- first save:\n" + once.toStdString() +
           "\n--- second save:\n" + fmt(once).toStdString() + "\n";
}

// The least text that still shows the fault.
std::string explainText(const QString& markdown) {
    return explainSaves(
        shrinkText(markdown, [](const QString& text) { return !firstSaveIsFinal(text); }));
}

TEST(NoteFormatProperty, HeldDocumentsReadBackFromTheirText) {
    auto documentOf = [](unsigned seed) {
        std::mt19937 random(seed);
        return generateDocument(random, DocumentShape::Held);
    };
    forSeeds(
        3000, [&](unsigned seed) { return readsBack(documentOf(seed)); },
        [&](unsigned seed) {
            const Node least = shrinkDocument(documentOf(seed), [](const Node& document) {
                return hasHeldShape(document) && !readsBack(document);
            });
            const QString written = writeMarkdown(least);
            return "--- document:\n" + compact(least) + "\n--- written:\n" + written.toStdString() +
                   "\n--- read back:\n" + compact(readMarkdown(written)) + "\n";
        });
}

TEST(NoteFormatProperty, FirstSaveOfAnyDocumentIsFinal) {
    auto documentOf = [](unsigned seed) {
        std::mt19937 random(seed);
        return generateDocument(random, DocumentShape::Loose);
    };
    forSeeds(
        3000, [&](unsigned seed) { return firstSaveIsFinal(writeMarkdown(documentOf(seed))); },
        [&](unsigned seed) {
            const Node least = shrinkDocument(documentOf(seed), [](const Node& document) {
                return !firstSaveIsFinal(writeMarkdown(document));
            });
            return "--- document:\n" + compact(least) + "\n" + explainText(writeMarkdown(least));
        });
}

// Markdown as people and programs write it, cut into pieces and put together at random.
QString generatedMarkdown(std::mt19937& random) {
    static const std::vector<QString> pieces{
        "word",
        " ",
        "  ",
        "\n",
        "\n\n",
        "\t",
        "*",
        "**",
        "_",
        "__",
        "~~",
        "`",
        "```",
        "[",
        "]",
        "](",
        ")",
        "(u)",
        "<",
        ">",
        "#",
        "# ",
        "- ",
        "* ",
        "+ ",
        "1. ",
        "3) ",
        "> ",
        "    ",
        "|",
        "---",
        "===",
        "\\",
        "&amp;",
        "&#42;",
        "!",
        "![a](b.png)",
        "<u>",
        "</u>",
        "<span style=\"color: red\">",
        "</span>",
        "<br>",
        "<b>",
        "</b>",
        "<code>",
        "</code>",
        "<!--",
        "-->",
        "<div>",
        "</div>",
        "<https://a.b>",
        "<file:///x>",
        "[t](https://a.b \"t\")",
        "é",
        "😀",
        "\u00a0",
        "__init__",
        "a_b",
        ":",
        "-|-",
        "\r\n",
    };
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    QString text;
    const int count = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[piece(random)];
    return text;
}

TEST(NoteFormatProperty, SecondSaveOfGeneratedMarkdownChangesNothing) {
    auto markdownOf = [](unsigned seed) {
        std::mt19937 random(seed);
        return generatedMarkdown(random);
    };
    forSeeds(
        3000, [&](unsigned seed) { return firstSaveIsFinal(markdownOf(seed)); },
        [&](unsigned seed) { return explainText(markdownOf(seed)); });
}

TEST(NoteFormatProperty, SecondSaveOfEveryCommonMarkExampleChangesNothing) {
    const std::vector<Example> examples =
        loadCommonMarkExamples(QStringLiteral(ZOREL_COMMONMARK_SPEC));
    ASSERT_GT(examples.size(), 600u) << "run `npm ci` in tests/";
    for (const Example& example : examples) {
        const QString once = fmt(example.markdown);
        EXPECT_EQ(fmt(once), once) << "example " << example.number << "\n--- markdown:\n"
                                   << example.markdown.toStdString() << "--- first save:\n"
                                   << once.toStdString();
    }
}

} // namespace
} // namespace zorel::editor::format
