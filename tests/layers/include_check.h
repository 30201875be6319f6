#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zorel::layers {

enum class Brackets { Quotes, Angle };

struct Include {
    QString file; // relative to the repository root, "src/editor/model/node.h"
    int line = 0;
    QString path; // as written between the quotes or angle brackets
    Brackets brackets = Brackets::Quotes;
};

// Why the layer table refuses the include, or nothing when it allows it.
std::optional<QString> refusal(const Include& include);

// Every #include of the C++ files under the given folders of the repository.
QList<Include> includesUnder(const QString& repository, const QStringList& folders);

} // namespace zorel::layers
