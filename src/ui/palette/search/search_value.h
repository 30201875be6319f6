#pragma once

#include <QString>
#include <QStringView>

namespace zorel::ui::palette {

// How much a match in a value counts relative to a match in a one-word value: 1 / √w for
// w blank-separated words, rounded to three decimals, so a hit in a long value weighs less.
double lengthFactor(QStringView value);

// True when the value holds nothing but white space.
bool isBlank(QStringView value);

} // namespace zorel::ui::palette
