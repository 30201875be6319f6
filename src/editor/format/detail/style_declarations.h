#pragma once

#include "editor/model/mark.h"

#include <QString>

#include <optional>

namespace zorel::editor::format {

// The declarations of an inline "style" attribute that decide marks. Later declarations
// win, as they do in a browser.
struct StyleDeclarations {
    std::optional<QString> color; // quote characters removed
    std::optional<QString> fontSize;
    std::optional<QString> fontWeight;
    std::optional<QString> fontStyle;
    std::optional<QString> textDecoration;

    static StyleDeclarations parse(const QString& style);

    // Whether the weight makes text bold ("bold", "bolder", 500 and above) and whether it
    // takes bold away (exactly 400).
    bool setsBold() const;
    bool removesBold() const;
    bool setsItalic() const;
    bool removesItalic() const;
    bool setsStrike() const;
    bool setsUnderline() const;
};

// The marks an element's own style adds to or removes from the marks around it.
MarkSet applyStyleMarks(const MarkSet& marks, const StyleDeclarations& style);

} // namespace zorel::editor::format
