#pragma once

#include "editor/model/node.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QTextLayout>

#include <vector>

namespace zorel::editor::view {

struct EditorViewStyle;

// How a whole text block is set: its font and colour (marks add to them), its line height
// and whether long lines wrap.
struct BlockLook {
    QFont font;
    QColor color;
    double lineHeight; // pixels per line for the block's own font
    bool wraps = true;
    bool code = false; // a code block: monospaced and without marks
};

// A run of inline code, drawn on a rounded ground behind its text.
struct CodeRun {
    int from;
    int to;
};

// The laid-out text of one text block. Offsets are offsets into the block's content: a hard
// break is one line separator character, and kept inline source, one position in the
// content, shows its whole text (layout offsets step over it).
class TextBlockLayout {
public:
    TextBlockLayout(const Node& block, const BlockLook& look, const EditorViewStyle& style,
                    double width);

    double height() const { return m_height; }
    // The natural width of the longest line (for code blocks, which scroll sideways).
    double naturalWidth() const { return m_naturalWidth; }
    int length() const { return m_length; }
    const QTextLayout& layout() const { return m_layout; }
    const QColor& color() const { return m_look.color; }
    const std::vector<CodeRun>& codeRuns() const { return m_codeRuns; }

    // Shows text being composed by an input method at `offset`, laid out again in place.
    void setPreedit(int offset, const QString& text);
    int preeditOffset() const { return m_preeditOffset; }
    int preeditLength() const { return int(m_preedit.size()); }

    // The text offset nearest to a point (block coordinates).
    int offsetAt(QPointF point) const;
    // The caret's rectangle at an offset (block coordinates).
    QRectF caretRect(int offset) const;
    int lineCount() const { return m_layout.lineCount(); }
    int lineIndexAt(int offset) const;
    // The top and bottom of a line's box (block coordinates).
    double lineTop(int line) const;
    double lineBottom(int line) const;
    int lineStart(int line) const;
    int lineEnd(int line) const; // the offset after the line's last character
    // The rectangles that cover the text between two offsets, line by line.
    std::vector<QRectF> rangeRects(int from, int to) const;

    // Layout offsets move behind composed text and kept source; these convert between the
    // two. A layout offset inside kept source goes to the nearer side of it.
    int toLayoutOffset(int offset) const;
    int fromLayoutOffset(int layoutOffset) const;

private:
    void layOut();
    int expanded(int offset) const;
    int collapsed(int layoutOffset) const;

    // A piece of inline content that shows more characters than the one position it takes.
    struct Expansion {
        int offset; // in the content
        int length; // in the layout
    };

    QTextLayout m_layout;
    BlockLook m_look;
    double m_width;
    double m_height = 0;
    double m_naturalWidth = 0;
    std::vector<double> m_lineTops;
    std::vector<double> m_lineBoxHeights;
    std::vector<CodeRun> m_codeRuns;
    std::vector<Expansion> m_expansions;
    int m_length = 0;
    int m_preeditOffset = -1;
    QString m_preedit;
};

} // namespace zorel::editor::view
