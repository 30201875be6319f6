#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace zorel::ui::palette {

// How much a match in a value counts relative to a match in a one-word value: 1 / √w for
// w blank-separated words, rounded to three decimals, so a hit in a long value weighs less.
double lengthFactor(QStringView value);

// A set of the characters in a text, coarse enough to fit 64 bits (other characters share
// bits with letters), so that a value that lacks too many of a query's characters is
// passed over without matching it.
std::uint64_t characterBit(char16_t c);
std::uint64_t characterSignature(QStringView text);

// True when the value holds nothing but white space.
bool isBlank(QStringView value);

} // namespace zorel::ui::palette
