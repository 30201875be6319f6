#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace zorel::editor::view {

// A CSS colour as notes store it in text styles: "#rgb", "#rrggbb", "#rrggbbaa", a named
// colour, or rgb()/rgba() with numbers or percentages. None when it is not one of those.
std::optional<QColor> cssColor(const QString& text);

// A CSS font size in pixels: "18px", "12pt", "1.2em" or "1.2rem" (relative to the
// surrounding size and to 14 px), "120%", or a keyword from "xx-small" to "xxx-large". None
// for anything else, and for sizes outside 1 to 400 px.
std::optional<double> cssFontSize(const QString& text, double surroundingPx);

} // namespace zorel::editor::view
