#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zorel::editor::format {

// A byte lookup table: true for ASCII letters and digits and for the characters in `extra`.
constexpr std::array<bool, 256> asciiAlnumAnd(std::string_view extra) {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (const char c : extra)
        table[std::size_t(static_cast<unsigned char>(c))] = true;
    return table;
}

} // namespace zorel::editor::format
