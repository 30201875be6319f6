/*
 * Finds the metadata block at the very start of a note. lineAt splits the note into lines, taking
 * "\r\n", "\r" or "\n" as one ending. isFence accepts a fence followed only by white space.
 * findFrontMatter checks the opening fence and a non-blank next line, then looks for a closing
 * fence of the same kind.
 */
#include "editor/format/detail/front_matter.h"

namespace zorel::editor::format {

namespace {

// The line from `start` without its line ending, and where the next one starts.
struct Line {
    QStringView text;
    qsizetype next;
};

Line lineAt(const QString& note, qsizetype start) {
    qsizetype end = start;
    while (end < note.size() && note[end] != u'\n' && note[end] != u'\r')
        ++end;
    // For example, "a\r\nb" read from 0 gives text "a" and next 3.
    qsizetype next = end;
    if (next < note.size() && note[next] == u'\r')
        ++next;
    if (next < note.size() && note[next] == u'\n')
        ++next;
    return {QStringView(note).sliced(start, end - start), next};
}

bool isFence(QStringView line, QStringView fence) {
    // "--- " is a fence; "----" is not, since "-" is left after the fence.
    return line.startsWith(fence) && line.sliced(fence.size()).trimmed().isEmpty();
}

} // namespace

std::optional<FrontMatter> findFrontMatter(const QString& note) {
    const Line opening = lineAt(note, 0);
    const bool yaml = isFence(opening.text, u"---");
    if (!yaml && !isFence(opening.text, u"+++"))
        return std::nullopt;
    const Line first = lineAt(note, opening.next);
    // A note that holds only the opening line has no front matter.
    if (opening.next >= note.size() || first.text.trimmed().isEmpty())
        return std::nullopt;
    for (qsizetype start = first.next; start < note.size();) {
        const Line line = lineAt(note, start);
        if (yaml ? isFence(line.text, u"---") || isFence(line.text, u"...")
                 : isFence(line.text, u"+++")) {
            // The text stops before the closing fence's line ending, and bodyStart is past that
            // ending.
            QString text = note.left(start + line.text.size());
            // "\r\n" is replaced first, so that it becomes one line feed and not two.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
            return FrontMatter{text, line.next};
        }
        start = line.next;
    }
    return std::nullopt;
}

} // namespace zorel::editor::format
