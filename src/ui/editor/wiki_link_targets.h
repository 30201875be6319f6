#pragma once

// What a wiki link's target means among the notes of the vault: the note it names, the
// texts of its preview, and the notes a suggestion lists.

#include "store/vault_state.h"

#include <QList>
#include <QString>

namespace zorel::ui {

// The note a target names: the first note, in the order of the notes given, whose name
// (without ".md") equals the target when both are lower-cased. Null when none does.
const store::FileEntry* resolveWikiTarget(const QList<store::FileEntry>& notes,
                                          const QString& target);

struct WikiPreviewText {
    QString title;    // the named note's name as its file spells it, or the target itself
    QString subtitle; // what a click on the link does

    bool operator==(const WikiPreviewText&) const = default;
};
WikiPreviewText wikiPreviewText(const QList<store::FileEntry>& notes, const QString& target);

// The notes a suggestion lists for its query: those whose name contains it, in order, at
// most eight.
QList<store::FileEntry> suggestedNotes(const QList<store::FileEntry>& notes, const QString& query);

} // namespace zorel::ui
