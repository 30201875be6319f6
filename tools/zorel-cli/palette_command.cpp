#include "palette_command.h"

#include "cli_vault.h"

#include "ui/palette/search/palette_entries.h"
#include "ui/palette/search/palette_search_index.h"

#include <QTextStream>

namespace zorel::cli {

namespace {

// Favourites only mark tree rows; the palette's list does not depend on them, so the run
// neither reads nor writes the user's own.
class NoFavorites : public store::FavoritesStorage {
public:
    std::optional<QString> read() const override { return std::nullopt; }
    void write(const QString&) override {}
};

} // namespace

int runPaletteCommand(const QStringList& arguments) {
    if (arguments.size() != 2)
        return fail(QStringLiteral("usage: zorel-cli palette DIR QUERY"));
    QString error;
    const auto vault = CliVault::open(arguments[0], std::make_unique<NoFavorites>(), error);
    if (!vault)
        return fail(error);

    QList<ui::palette::PaletteNote> notes;
    for (const store::FileEntry& note : vault->state().allFiles)
        notes.append({note.name, note.path});
    const ui::palette::PaletteSearchIndex index(ui::palette::paletteEntryList(notes));

    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const ui::palette::PaletteRow& row : index.rows(arguments[1])) {
        if (row.isHeader)
            out << '[' << row.section << "]\n";
        else
            out << index.entries()[row.entry].id << '\n';
    }
    return 0;
}

} // namespace zorel::cli
