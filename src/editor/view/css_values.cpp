/*
 * Parses the CSS colour and font-size strings that text styles carry into Qt values, answering
 * none for anything it does not accept. cssColor picks a path by the string's form: rgb()/rgba()
 * goes through functionalColor, which splits the components with one regular expression and reads
 * each with colorChannel; an eight-digit hex colour is split so its trailing alpha can be applied;
 * every other form is left to QColor::fromString. cssFontSize first looks for a size keyword, then
 * converts a number and unit to pixels and rejects the result when it falls outside 1 to 400.
 */
#include "editor/view/css_values.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace zorel::editor::view {

namespace {

// One rgb() component: a number from 0 to 255 or a percentage.
std::optional<int> colorChannel(const QString& text) {
    bool ok = false;
    if (text.endsWith(u'%')) {
        const double percent = text.chopped(1).toDouble(&ok);
        // A percentage maps onto 0 to 255: "50%" gives 127.5, rounded to 128. Values outside the
        // range are clamped rather than refused.
        return ok ? std::optional<int>(qRound(std::clamp(percent, 0.0, 100.0) * 2.55))
                  : std::nullopt;
    }
    const double value = text.toDouble(&ok);
    return ok ? std::optional<int>(qRound(std::clamp(value, 0.0, 255.0))) : std::nullopt;
}

std::optional<QColor> functionalColor(const QString& text) {
    // Three components separated by spaces or commas, then an optional fourth after a comma, space
    // or slash, so both "rgba(255,0,0,0.5)" and "rgb(255 0 0 / 50%)" match. A component cannot
    // itself hold a comma, space, slash or parenthesis.
    static const QRegularExpression form(
        QStringLiteral("^rgba?\\(\\s*([^,\\s/)]+)[\\s,]+([^,\\s/)]+)[\\s,]+([^,\\s/)]+)"
                       "(?:[\\s,/]+([^,\\s/)]+))?\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto r = colorChannel(match.captured(1));
    const auto g = colorChannel(match.captured(2));
    const auto b = colorChannel(match.captured(3));
    if (!r || !g || !b)
        return std::nullopt;
    QColor color(*r, *g, *b);
    // The fourth component is the alpha: "50%" becomes 0.5, a plain number is taken as is, and
    // either is clamped to 0 to 1.
    if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
        const QString alpha = match.captured(4);
        bool ok = false;
        const double value =
            alpha.endsWith(u'%') ? alpha.chopped(1).toDouble(&ok) / 100 : alpha.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        color.setAlphaF(float(std::clamp(value, 0.0, 1.0)));
    }
    return color;
}

} // namespace

std::optional<QColor> cssColor(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive))
        return functionalColor(trimmed);
    // Example: "#ff000080" gives red from "#ff0000" with alpha 0x80, that is 128.
    if (trimmed.startsWith(u'#') && trimmed.size() == 9) {
        // CSS puts alpha last; Qt reads eight digits as alpha first.
        const QColor rgb = QColor::fromString(trimmed.left(7));
        bool ok = false;
        const int alpha = trimmed.mid(7).toInt(&ok, 16);
        if (!rgb.isValid() || !ok)
            return std::nullopt;
        QColor color = rgb;
        color.setAlpha(alpha);
        return color;
    }
    const QColor color = QColor::fromString(trimmed);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<double> cssFontSize(const QString& text, double surroundingPx) {
    static const QStringList keywords{QStringLiteral("xx-small"), QStringLiteral("x-small"),
                                      QStringLiteral("small"),    QStringLiteral("medium"),
                                      QStringLiteral("large"),    QStringLiteral("x-large"),
                                      QStringLiteral("xx-large"), QStringLiteral("xxx-large")};
    // Indexed in step with `keywords`, so each keyword's size sits at the same index.
    static const double keywordSizes[] = {9, 10, 13, 16, 18, 24, 32, 48};
    // Lowercased so keywords and units match in any case.
    const QString value = text.trimmed().toLower();
    if (const qsizetype keyword = keywords.indexOf(value); keyword >= 0)
        return keywordSizes[keyword];

    // Only an unsigned decimal number followed by a unit matches; a sign, an exponent or a missing
    // unit gives none.
    static const QRegularExpression form(QStringLiteral("^([0-9]*\\.?[0-9]+)(px|pt|em|rem|%)$"));
    const auto match = form.match(value);
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    // Example: "12pt" gives 12 * 4 / 3 = 16 px; "120%" with a surrounding 15 px gives 18 px; "rem"
    // is always taken against 14 px.
    double px = number;
    if (unit == QLatin1String("pt"))
        px = number * 4 / 3;
    else if (unit == QLatin1String("em"))
        px = number * surroundingPx;
    else if (unit == QLatin1String("rem"))
        px = number * 14;
    else if (unit == QLatin1String("%"))
        px = number * surroundingPx / 100;
    // The range is checked after conversion, so "0.5px" or "30em" at 16 px give none; keyword
    // sizes return before this check.
    if (px < 1 || px > 400)
        return std::nullopt;
    return px;
}

} // namespace zorel::editor::view
