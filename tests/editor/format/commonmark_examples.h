#pragma once

#include <QString>

#include <vector>

namespace zorel::editor::format {

struct Example {
    int number;
    QString section;
    QString markdown;
};

// The CommonMark reference examples in the package's spec.txt; none when it is missing.
std::vector<Example> loadCommonMarkExamples(const QString& path);

} // namespace zorel::editor::format
