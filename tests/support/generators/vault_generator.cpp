/*
 * Implements generateVault and generateFolderChain. generateVault draws every choice from one
 * mt19937 seeded from the shape, so folder layout, note texts and note placement repeat for the
 * same shape. All folders are created first, then the notes are placed in random folders, root
 * included.
 */
#include "generators/vault_generator.h"

#include <QDir>
#include <QFile>

#include <random>

namespace zorel::generators {

namespace {
const char* const words[] = {"graph", "note", "idea", "local", "vault", "draft", "link",
                             "tree",  "plan", "open", "write", "read",  "sort",  "scan"};
}

QStringList generateVault(const QString& root, const VaultShape& shape) {
    std::mt19937 random(shape.seed);
    // Returns an index in [0, count), and count must be positive. It is only called with the
    // folder count, which includes root, with the word count, or inside the notes loop.
    const auto pick = [&](int count) { return int(random() % std::uint32_t(count)); };

    QStringList folders{root};
    for (int i = 0; i < shape.folders; ++i) {
        // The parent is drawn from the folders made so far, root included. For example, "Folder 3"
        // lands in root or in Folder 0, 1 or 2, and mkpath creates it.
        const QString parent = folders[pick(int(folders.size()))];
        folders << parent + QStringLiteral("/Folder %1").arg(i);
        QDir().mkpath(folders.last());
    }

    QStringList names;
    for (int i = 0; i < shape.notes; ++i)
        names << QStringLiteral("Note %1").arg(i);

    QStringList paths;
    for (int i = 0; i < shape.notes; ++i) {
        QString text = QStringLiteral("# ") + names[i] + QStringLiteral("\n\n");
        for (int link = 0; link < shape.linksPerNote; ++link) {
            for (int w = 0; w < 12; ++w)
                text += QString::fromLatin1(words[pick(std::size(words))]) + u' ';
            // Any index in [0, notes) can be drawn, so a note may link to itself.
            text += QStringLiteral("[[") + names[pick(shape.notes)] + QStringLiteral("]]\n\n");
        }
        // "Note i" is unique per note, so two notes in the same folder never share a path.
        const QString path = folders[pick(int(folders.size()))] + u'/' + names[i] + ".md";
        QFile file(path);
        // A file that cannot be opened is skipped, but its path is still returned.
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        paths << path;
    }
    return paths;
}

QString generateFolderChain(const QString& root, int depth) {
    // For example, depth 3 gives root + "/d/d/d".
    const QString folder = root + QStringLiteral("/d").repeated(depth);
    QDir().mkpath(folder);
    QFile note(folder + QStringLiteral("/deep.md"));
    if (note.open(QIODevice::WriteOnly))
        note.write("# Deep\n\n[[top]]\n");
    return note.fileName();
}

} // namespace zorel::generators
