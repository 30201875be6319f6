/*
 * Steps through text by grapheme clusters and word boundaries with QTextBoundaryFinder. Each call
 * builds a fresh finder over the whole text and starts it at the given offset.
 */
#include "editor/commands/text_boundaries.h"

#include <QTextBoundaryFinder>

namespace zorel::editor::commands {

namespace {

int step(QTextBoundaryFinder::BoundaryType type, const QString& text, int offset, int dir) {
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(offset);
    const qsizetype next = dir < 0 ? finder.toPreviousBoundary() : finder.toNextBoundary();
    // The finder returns -1 when no boundary remains, which is clamped to the text's edge in that
    // direction.
    if (next < 0)
        return dir < 0 ? 0 : int(text.size());
    return int(next);
}

} // namespace

int previousCharacter(const QString& text, int offset) {
    return step(QTextBoundaryFinder::Grapheme, text, offset, -1);
}

int nextCharacter(const QString& text, int offset) {
    return step(QTextBoundaryFinder::Grapheme, text, offset, 1);
}

int previousWordStart(const QString& text, int offset) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    // Walks back over boundaries until one that starts a word, which skips spaces and punctuation.
    // The loop stops at offset 0 and returns 0.
    for (qsizetype pos = finder.toPreviousBoundary(); pos > 0; pos = finder.toPreviousBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return int(pos);
    return 0;
}

int nextWordEnd(const QString& text, int offset) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    // Walks forward to the first boundary that ends a word. Reaching the text's end, or -1, gives
    // the text's size.
    for (qsizetype pos = finder.toNextBoundary(); pos >= 0 && pos < text.size();
         pos = finder.toNextBoundary())
        if (finder.boundaryReasons() & QTextBoundaryFinder::EndOfItem)
            return int(pos);
    return int(text.size());
}

} // namespace zorel::editor::commands
