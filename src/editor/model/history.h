#pragma once

#include "editor/model/editor_state.h"
#include "editor/model/step.h"

#include <QtGlobal>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zorel::editor {

// Milliseconds on a monotonic clock; injectable so that grouping can be tested exactly.
using HistoryClock = std::function<qint64()>;

// The undo history of one editor: undo steps and redo steps, each the inverted steps of
// one or more changes and the selection from before them.
class History {
public:
    static constexpr int maxUndoSteps = 100;
    static constexpr qint64 groupInterval = 500;

    explicit History(HistoryClock clock = {});

    // Records an applied transaction (as completed by EditorState::applyTransaction).
    void record(const Transaction& tr);

    int undoDepth() const { return int(m_done.size()); }
    int redoDepth() const { return int(m_undone.size()); }
    // The transaction that undoes (or redoes) the newest step; none when there is none.
    // Apply it, and record it, to move the history along.
    std::optional<Transaction> undo(const EditorState& state) const;
    std::optional<Transaction> redo(const EditorState& state) const;

private:
    struct Event {
        std::vector<StepPtr> inverted; // in the order the original steps were applied
        int selectionKind;
        int anchor;
        int head;
    };
    static void addInverted(Event& event, const Transaction& tr);
    std::optional<Transaction> replay(const EditorState& state, const Event& event,
                                      HistoryRole role) const;
    void mapEvents(std::deque<Event>& events, const Mapping& mapping);
    bool touchesPreviousRange(const Transaction& tr) const;
    void rememberRanges(const Transaction& tr);

    HistoryClock m_clock;
    std::deque<Event> m_done;
    std::deque<Event> m_undone;
    std::optional<qint64> m_previousTime;
    std::vector<std::pair<int, int>> m_previousRanges;
};

} // namespace zorel::editor
