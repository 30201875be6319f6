#pragma once

#include "editor/model/transaction.h"

#include <QJsonValue>

namespace zorel::editor {

// Sets one text-style attribute ("color" or "fontSize") on the selected text, keeping each
// run's other text-style attribute; with a collapsed selection it becomes pending.
void setTextStyleAttribute(Transaction& tr, const QString& key, const QJsonValue& value);

// Sets the colour to none on the selection and drops text styles left with nothing set.
void removeTextColor(Transaction& tr);

} // namespace zorel::editor
