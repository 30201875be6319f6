#pragma once

#include <QString>

namespace zorel::ui {

enum class EntryKind { Note, Folder };

// Why the add form refuses a name before trying it: new entries go to the vault's top
// level only, so a name that names a path is refused. Empty when the name is fine.
QString nameProblem(const QString& name);

// The store's error for a note or folder that could not be made, in the words of one short
// line under the form's field: "“Travel” already exists." rather than the host's text with
// its path and error number.
QString creationProblem(EntryKind kind, const QString& name, const QString& error);

} // namespace zorel::ui
