#pragma once

#include "editor/model/schema.h"

#include <QList>

namespace zorel::editor {

struct Mark {
    MarkType type;
    Attrs attrs;

    static Mark create(MarkType type, const Attrs& attrs = {}) {
        return Mark{type, markAttrs(type, attrs)};
    }
    bool operator==(const Mark& other) const { return type == other.type && attrs == other.attrs; }
};

// A set of marks kept in rank order, at most one per type.
using MarkSet = QList<Mark>;

// Whether `a` keeps `b` from sharing a run with it. Inline code excludes every other mark
// but a link, so that linked code (a function's name pointing at its documentation) stays
// a link; any other mark excludes only its own type.
bool markExcludes(MarkType a, MarkType b);

// Adds the mark, replacing a mark of its type and dropping marks it excludes. Returns the set
// unchanged when a mark already in it excludes the new one.
MarkSet addMarkToSet(const MarkSet& set, const Mark& mark);
MarkSet removeMarkFromSet(const MarkSet& set, const Mark& mark);
MarkSet removeMarkTypeFromSet(const MarkSet& set, MarkType type);
bool markInSet(const MarkSet& set, const Mark& mark);
const Mark* findMarkType(const MarkSet& set, MarkType type);
MarkSet normalizedMarkSet(const MarkSet& marks);

} // namespace zorel::editor
