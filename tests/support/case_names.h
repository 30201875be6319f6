#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace zorel::tests {

// A short test name for one row of a table of cases, from the row's description: letters and
// digits stay, every other run of characters becomes one "_". A description too long for a
// narrow test log is cut after a whole word and gets the row's index, which keeps the names
// of a table apart.
inline std::string caseName(std::string_view description, size_t index) {
    constexpr size_t limit = 28;
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.empty())
        return std::to_string(index);
    if (name.size() <= limit)
        return name;
    const size_t wordEnd = name.rfind('_', limit);
    return name.substr(0, wordEnd == std::string::npos ? limit : wordEnd) + '_' +
           std::to_string(index);
}

// Names the rows of a table whose cases carry a `name`: the last argument of
// INSTANTIATE_TEST_SUITE_P.
struct ByCaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name, info.index);
    }
};

} // namespace zorel::tests
