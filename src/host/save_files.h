#pragma once

#include <QByteArray>

#include <ctime>

namespace zorel::host {

// The hidden files that saving a note makes next to it: a temporary file that takes the new
// text and is then renamed over the note, and, when a note is written in place, a copy of
// its old text that is kept until the new text is safely on disk.

// A fresh temporary name: short, so that it fits beside a note whose name is as long as the
// system allows.
QByteArray newTemporaryName();

// Whether `name` is the name of a temporary file of a save (of this or an earlier version).
bool isTemporaryName(const QByteArray& name);

// A fresh name for the copy of the old text of the note `noteName`.
QByteArray newBackupName(const QByteArray& noteName);

// Removes the temporary files of saves in the folder `folderFd` and the non-hidden folders
// below it whose last change is before `cutoff`; nothing else. Links are not followed.
// Returns how many were removed.
int removeStaleTemporaryFiles(int folderFd, std::time_t cutoff);

} // namespace zorel::host
