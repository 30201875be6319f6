#include "editor/model/history.h"

#include <QElapsedTimer>

namespace zorel::editor {

namespace {

// Milliseconds since the history was built. The shared pointer keeps the timer alive in every copy
// of the returned function.
HistoryClock monotonicClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

// Positions are clamped into the document. A node or gap selection that no longer fits there falls
// back to the nearest valid selection.
Selection restoreSelection(const Node& doc, int kind, int anchor, int head) {
    const int size = doc.content().size();
    anchor = std::clamp(anchor, 0, size);
    head = std::clamp(head, 0, size);
    switch (Selection::Kind(kind)) {
    case Selection::Kind::All:
        return Selection::all(doc);
    case Selection::Kind::Node: {
        const ResolvedPos pos = doc.resolve(anchor);
        if (pos.nodeAfter() && isSelectableType(pos.nodeAfter()->type()))
            return Selection::node(doc, anchor);
        return Selection::near(pos);
    }
    case Selection::Kind::Gap: {
        const ResolvedPos pos = doc.resolve(head);
        return Selection::isValidGap(pos) ? Selection::gap(doc, head) : Selection::near(pos);
    }
    case Selection::Kind::Text:
        break;
    }
    return Selection::text(doc, anchor, head);
}

} // namespace

History::History(HistoryClock clock) : m_clock(clock ? std::move(clock) : monotonicClock()) {}

// Each step is inverted against the document paired with it by index in tr.docs().
void History::addInverted(Event& event, const Transaction& tr) {
    for (size_t i = 0; i < tr.steps().size(); ++i)
        event.inverted.push_back(tr.steps()[i]->invert(tr.docs()[i]));
}

void History::record(const Transaction& tr) {
    if (!tr.docChanged())
        return;
    const Selection& before = tr.selectionBefore();
    Event event{{}, int(before.kind()), before.anchor(), before.head()};
    addInverted(event, tr);

    switch (tr.historyRole()) {
    case HistoryRole::Skip:
        // Stored events and ranges refer to positions from before this change, so they are mapped
        // through it without making a new event.
        mapEvents(m_done, tr.mapping());
        mapEvents(m_undone, tr.mapping());
        for (auto& [from, to] : m_previousRanges) {
            // A bias of -1 for the start and 1 for the end keeps a range's ends from moving inward
            // when text is inserted right at them.
            from = tr.mapping().map(from, -1);
            to = tr.mapping().map(to, 1);
        }
        return;
    case HistoryRole::Undo:
        // The undone event leaves the done stack, and the inverse of the undo becomes the event
        // that redo replays.
        if (!m_done.empty())
            m_done.pop_back();
        m_undone.push_back(std::move(event));
        // After an undo or redo, the next recorded edit always starts a new event.
        m_previousTime.reset();
        return;
    case HistoryRole::Redo:
        if (!m_undone.empty())
            m_undone.pop_back();
        m_done.push_back(std::move(event));
        m_previousTime.reset();
        return;
    case HistoryRole::Record:
        break;
    }

    const qint64 now = m_clock();
    // e.g. two keystrokes at neighbouring positions within groupInterval of each other form one
    // undo event.
    const bool joins = m_previousTime && now - *m_previousTime < groupInterval && !m_done.empty() &&
                       touchesPreviousRange(tr);
    if (joins) {
        auto& inverted = m_done.back().inverted;
        inverted.insert(inverted.end(), event.inverted.begin(), event.inverted.end());
    } else {
        m_done.push_back(std::move(event));
        // The oldest events are dropped once there are more than maxUndoSteps.
        while (int(m_done.size()) > maxUndoSteps)
            m_done.pop_front();
    }
    m_undone.clear();
    m_previousTime = now;
    rememberRanges(tr);
}

std::optional<Transaction> History::undo(const EditorState& state) const {
    if (m_done.empty())
        return std::nullopt;
    return replay(state, m_done.back(), HistoryRole::Undo);
}

std::optional<Transaction> History::redo(const EditorState& state) const {
    if (m_undone.empty())
        return std::nullopt;
    return replay(state, m_undone.back(), HistoryRole::Redo);
}

std::optional<Transaction> History::replay(const EditorState& state, const Event& event,
                                           HistoryRole role) const {
    Transaction tr = state.tr();
    // Applied newest first, because each inverted step fits the document left by undoing the steps
    // after it.
    for (auto it = event.inverted.rbegin(); it != event.inverted.rend(); ++it)
        tr.maybeStep(*it);
    tr.setSelection(restoreSelection(tr.doc(), event.selectionKind, event.anchor, event.head));
    tr.setHistoryRole(role);
    return tr;
}

void History::mapEvents(std::deque<Event>& events, const Mapping& mapping) {
    for (Event& event : events) {
        std::vector<StepPtr> mapped;
        for (const StepPtr& step : event.inverted)
            if (StepPtr moved = step->map(mapping))
                mapped.push_back(moved);
        event.inverted = std::move(mapped);
        event.anchor = mapping.map(event.anchor);
        event.head = mapping.map(event.head);
    }
}

bool History::touchesPreviousRange(const Transaction& tr) const {
    bool touches = false;
    // Only the first step's map is compared. The bounds are inclusive, so a change at 6..6 touches
    // an earlier range 5..6.
    tr.mapping().maps().front().forEach([&](int start, int end, int, int) {
        for (const auto& [from, to] : m_previousRanges)
            if (start <= to && end >= from)
                touches = true;
    });
    return touches;
}

void History::rememberRanges(const Transaction& tr) {
    m_previousRanges.clear();
    for (const ChangedRange& range : changedRanges(tr.mapping()))
        m_previousRanges.push_back({range.from, range.to});
}

} // namespace zorel::editor
