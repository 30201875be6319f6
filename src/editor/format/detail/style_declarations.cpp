/*
 * Reads an inline CSS "style" attribute into the few declarations that matter to marks, then turns
 * them into mark changes. parse fills a StyleDeclarations, whose predicates read its fields, and
 * applyStyleMarks uses those predicates to add or remove marks from the surrounding set.
 */
#include "editor/format/detail/style_declarations.h"

#include <QRegularExpression>

namespace zorel::editor::format {

// Splits on ';' and overwrites each field as it goes, so of two "color" declarations the later one
// wins. Pieces without a colon, including the empty ones from a trailing ';', are skipped.
StyleDeclarations StyleDeclarations::parse(const QString& style) {
    StyleDeclarations result;
    for (const QString& declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        // Names are matched case-insensitively, so "Font-Weight" counts as "font-weight".
        const QString name = declaration.left(colon).trimmed().toLower();
        // White space inside a value is one space to CSS; a line feed kept in it would
        // break the tag the value is written into.
        const QString value = declaration.mid(colon + 1).simplified();
        if (name == u"color") {
            // Every quote character is removed, not just surrounding ones: "'red'" becomes "red".
            QString unquoted = value;
            unquoted.remove(u'"').remove(u'\'');
            result.color = unquoted;
        } else if (name == u"font-size") {
            result.fontSize = value;
        } else if (name == u"font-weight") {
            result.fontWeight = value.toLower();
        } else if (name == u"font-style") {
            result.fontStyle = value.toLower();
        } else if (name == u"text-decoration") {
            result.textDecoration = value.toLower();
        }
    }
    return result;
}

bool StyleDeclarations::setsBold() const {
    if (!fontWeight)
        return false;
    // Three or more digits, the first from 5 to 9: "500" and "900" match, while "100", "50" and
    // "1000" do not.
    static const QRegularExpression heavy(QStringLiteral("^[5-9][0-9]{2,}$"));
    return *fontWeight == u"bold" || *fontWeight == u"bolder" ||
           heavy.match(*fontWeight).hasMatch();
}

bool StyleDeclarations::removesBold() const {
    // Only an exact "400" takes bold away; other values such as "normal" neither set nor remove
    // it.
    return fontWeight && *fontWeight == u"400";
}

bool StyleDeclarations::setsItalic() const {
    return fontStyle && *fontStyle == u"italic";
}

bool StyleDeclarations::removesItalic() const {
    return fontStyle && *fontStyle == u"normal";
}

bool StyleDeclarations::setsStrike() const {
    // A substring test, so "underline line-through" sets both strike and underline.
    return textDecoration && textDecoration->contains(u"line-through");
}

bool StyleDeclarations::setsUnderline() const {
    return textDecoration && textDecoration->contains(u"underline");
}

// One weight or style value cannot both set and remove a mark, so the add-then-remove order never
// conflicts. Strike and underline are only ever added.
MarkSet applyStyleMarks(const MarkSet& marks, const StyleDeclarations& style) {
    MarkSet result = marks;
    if (style.setsBold())
        result = addMarkToSet(result, Mark::create(MarkType::Bold));
    if (style.removesBold())
        result = removeMarkTypeFromSet(result, MarkType::Bold);
    if (style.setsItalic())
        result = addMarkToSet(result, Mark::create(MarkType::Italic));
    if (style.removesItalic())
        result = removeMarkTypeFromSet(result, MarkType::Italic);
    if (style.setsStrike())
        result = addMarkToSet(result, Mark::create(MarkType::Strike));
    if (style.setsUnderline())
        result = addMarkToSet(result, Mark::create(MarkType::Underline));
    return result;
}

} // namespace zorel::editor::format
