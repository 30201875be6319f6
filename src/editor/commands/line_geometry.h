#pragma once

#include "editor/model/editor_state.h"

namespace zorel::editor::commands {

// What only laid-out text knows: where the visual line around a position starts and ends.
// The view supplies its own; without a view every text block is one line.
class LineGeometry {
public:
    virtual ~LineGeometry() = default;
    // `pos` lies in a text block; the answers lie in the same block.
    virtual int lineStart(const EditorState& state, int pos) const {
        return state.doc().resolve(pos).start();
    }
    virtual int lineEnd(const EditorState& state, int pos) const {
        return state.doc().resolve(pos).end();
    }
};

} // namespace zorel::editor::commands
