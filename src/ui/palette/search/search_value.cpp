/*
 * Helpers that weigh values by word count and fold their characters into 64-bit signatures for the
 * quick screening in ApproximateQuery.
 */
#include "ui/palette/search/search_value.h"

#include <cmath>

namespace zorel::ui::palette {

double lengthFactor(QStringView value) {
    int words = 0;
    bool inWord = false;
    for (QChar c : value) {
        const bool blank = c == u' ';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    if (words == 0)
        words = 1;
    // "Open Graph View" has 3 words: 1 / √3 ≈ 0.57735, giving 0.577; only spaces separate words.
    return std::round(1 / std::sqrt(double(words)) * 1000) / 1000;
}

std::uint64_t characterBit(char16_t c) {
    int bit;
    if (c >= u'a' && c <= u'z')
        bit = c - u'a';
    else if (c >= u'0' && c <= u'9')
        bit = 26 + (c - u'0');
    else
        bit = 36 + c % 28;
    return std::uint64_t(1) << bit;
}

std::uint64_t characterSignature(QStringView text) {
    std::uint64_t signature = 0;
    for (QChar c : text)
        signature |= characterBit(c.unicode());
    return signature;
}

bool isBlank(QStringView value) {
    return value.trimmed().isEmpty();
}

} // namespace zorel::ui::palette
