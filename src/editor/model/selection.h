#pragma once

#include "editor/model/node.h"
#include "editor/model/resolved_pos.h"
#include "editor/model/slice.h"
#include "editor/model/step_map.h"

#include <optional>

namespace zorel::editor {

class Transaction;

// What is selected: a text range (anchor and head, a cursor when they coincide), one node
// (an image or a rule), the whole document, or a gap cursor between blocks where no text
// position exists.
class Selection {
public:
    enum class Kind { Text, Node, All, Gap };

    // A text selection; ends that fall outside text move to the nearest text position.
    static Selection text(const Node& doc, int anchor, int head);
    static Selection cursor(const Node& doc, int pos) { return text(doc, pos, pos); }
    static Selection node(const Node& doc, int pos);
    static Selection all(const Node& doc);
    static Selection gap(const Node& doc, int pos);

    // What findFrom may find: any selectable position, or text positions only.
    enum class Target { Any, Text };

    // The nearest valid selection to a position, looking first in the bias direction.
    static Selection near(const ResolvedPos& pos, int bias = 1);
    static std::optional<Selection> findFrom(const ResolvedPos& pos, int dir,
                                             Target target = Target::Any);
    static Selection atStart(const Node& doc);
    static Selection atEnd(const Node& doc);
    static bool isValidGap(const ResolvedPos& pos);

    Kind kind() const { return m_kind; }
    int anchor() const { return m_anchor; }
    int head() const { return m_head; }
    int from() const { return std::min(m_anchor, m_head); }
    int to() const;
    bool empty() const { return from() == to(); }
    const Node& doc() const { return m_doc; }
    ResolvedPos resolvedFrom() const { return m_doc.resolve(from()); }
    ResolvedPos resolvedTo() const { return m_doc.resolve(to()); }
    // The cursor's position when this is a collapsed text selection.
    std::optional<ResolvedPos> cursorPos() const;
    // The selected node of a node selection.
    std::optional<Node> selectedNode() const;

    Selection map(const Node& doc, const Mapping& mapping) const;
    // Replaces the selection with the slice (deleting it for an empty slice) and puts the
    // cursor after the inserted content.
    void replace(Transaction& tr, const Slice& content = {}) const;
    void replaceWith(Transaction& tr, const Node& node) const;

    bool operator==(const Selection& other) const {
        return m_kind == other.m_kind && m_anchor == other.m_anchor && m_head == other.m_head;
    }

private:
    Selection(Kind kind, Node doc, int anchor, int head)
        : m_kind(kind), m_doc(std::move(doc)), m_anchor(anchor), m_head(head) {}

    Kind m_kind;
    Node m_doc;
    int m_anchor;
    int m_head;
};

} // namespace zorel::editor
