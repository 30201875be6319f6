#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zorel::ui::palette {

enum class PaletteIcon {
    Plus,  // creates something
    Graph, // three dots joined by two lines
    Page,  // a note
};

// One thing the command palette can find and run.
struct PaletteEntry {
    QString id; // unique among the entries
    QString name;
    QString keywords;
    QString section;
    QString subtitle;     // empty when absent
    QStringList shortcut; // key names, empty when absent
    PaletteIcon icon = PaletteIcon::Page;
    std::function<void()> action;

    // What the search sees besides name and subtitle: the keywords and the section, so that
    // typing a section's name finds its entries.
    QString searchableKeywords() const { return (keywords + u' ' + section).trimmed(); }
};

} // namespace zorel::ui::palette
