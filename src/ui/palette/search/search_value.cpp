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
    return std::round(1 / std::sqrt(double(words)) * 1000) / 1000;
}

bool isBlank(QStringView value) {
    return value.trimmed().isEmpty();
}

} // namespace zorel::ui::palette
