/*
 * Lookups over the vault's file list that match a wiki target to a note by its name without the
 * suffix. They also build preview texts and suggestion lists.
 */
#include "ui/editor/wiki_link_targets.h"

#include "editor/commands/wiki_link_suggestion.h"
#include "store/note_names.h"

namespace zorel::ui {

const store::FileEntry* resolveWikiTarget(const QList<store::FileEntry>& notes,
                                          const QString& target) {
    // Both sides are lower-cased, so the target "Ideas" matches a note whose name is "ideas". When
    // names differ only in case, the first in list order wins.
    const QString wanted = target.toLower();
    for (const store::FileEntry& note : notes)
        if (store::withoutNoteSuffix(note.name).toLower() == wanted)
            return &note;
    return nullptr;
}

WikiPreviewText wikiPreviewText(const QList<store::FileEntry>& notes, const QString& target) {
    if (const store::FileEntry* note = resolveWikiTarget(notes, target))
        return {store::withoutNoteSuffix(note->name), QStringLiteral("Click to jump to note")};
    return {target, QStringLiteral("Note doesn't exist – click to create")};
}

QList<store::FileEntry> suggestedNotes(const QList<store::FileEntry>& notes, const QString& query) {
    // matchingNames sees names only through nameAt, by index. The indices it returns pick the full
    // entries, in that order.
    const auto nameAt = [&](int i) { return store::withoutNoteSuffix(notes[i].name); };
    QList<store::FileEntry> found;
    for (int index : editor::commands::matchingNames(int(notes.size()), nameAt, query))
        found.append(notes[index]);
    return found;
}

} // namespace zorel::ui
