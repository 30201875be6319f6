#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>

namespace zorel::editor::view {

// How a note looks in the editor: the theme's colours, type and spacing for the note body.
// Sizes are pixels; one rem is 14 px.
struct EditorViewStyle {
    static constexpr double rem = 14;

    // Colours of the dark theme.
    QColor background{0x1e, 0x1e, 0x1e};       // bg-1
    QColor codeBlockGround{0x16, 0x16, 0x16};  // bg-0
    QColor quoteGround{0x25, 0x25, 0x25};      // bg-2
    QColor inlineCodeGround{0x2d, 0x2d, 0x2d}; // bg-3
    QColor headingText{0xe8, 0xe8, 0xe8};      // tx-1
    QColor bodyText{0xa8, 0xa8, 0xa8};         // tx-2
    QColor mutedText{0x68, 0x68, 0x68};        // tx-3
    QColor accent{0x7c, 0x6d, 0xff};
    QColor borderLight{0x33, 0x33, 0x33};
    QColor inlineCodeText{0xe0, 0xa8, 0xff};
    QColor selection{124, 109, 255, 90};
    QColor caret{0xe8, 0xe8, 0xe8};

    // Type.
    QStringList textFamilies{QStringLiteral("Inter"), QStringLiteral("sans-serif")};
    QStringList codeFamilies{QStringLiteral("JetBrains Mono"), QStringLiteral("Fira Code"),
                             QStringLiteral("monospace")};
    double bodyPx = rem;
    double lineHeight = 1.75; // times the font size
    double codeLineHeight = 1.6;
    double codeBlockPx = 0.9 * rem;
    double inlineCodeScale = 0.9; // of the surrounding text

    // Headings by level: size in rem, weight, margin above and below in rem. Levels 4 to 6
    // step down from level 3 towards the body text.
    struct Heading {
        double sizeRem;
        int weight;
        double above;
        double below;
    };
    Heading headings[6] = {{1.8, 700, 1.6, 0.6},  {1.4, 600, 1.4, 0.5},  {1.15, 600, 1.2, 0.4},
                           {1.08, 600, 1.1, 0.4}, {1.02, 600, 1.0, 0.3}, {1.0, 600, 1.0, 0.3}};

    // Spacing.
    double blockGap = 0.9 * rem;   // between paragraphs and lists
    double itemGap = 0.2 * rem;    // between list items
    double listIndent = 1.5 * rem; // a list's items start this far in
    double quoteBar = 3;
    double quotePaddingX = rem;
    double quotePaddingY = 0.5 * rem;
    double quoteMargin = rem;
    double quoteRadius = 4;
    double codePaddingX = 1.2 * rem;
    double codePaddingY = rem;
    double codeRadius = 8;
    double sourceLabelPx = 0.75 * rem; // the label naming what a source block holds
    double inlineCodeRadius = 3;
    double inlineCodePaddingX = 0.4; // em
    double ruleMargin = 1.5 * rem;
    double imageMargin = rem;
    double imageRadius = 8;

    // What an empty note shows until the first character is typed.
    QString placeholder = QStringLiteral("Start writing…");

    // The caret, the gap cursor and the drop marker.
    double caretWidth = 2;
    double gapCursorWidth = 20;
    int gapCursorPeriodMs = 1100;

    QFont textFont(double pixelSize, int weight = 400) const {
        QFont font;
        font.setFamilies(textFamilies);
        font.setPixelSize(qRound(pixelSize));
        font.setWeight(QFont::Weight(weight));
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }
    QFont codeFont(double pixelSize) const {
        QFont font;
        font.setFamilies(codeFamilies);
        font.setStyleHint(QFont::Monospace);
        font.setPixelSize(qRound(pixelSize));
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }
};

} // namespace zorel::editor::view
