#pragma once

// What every transform promises, checked the same way wherever a test makes one.

#include "builder.h"

#include "editor/model/transform.h"

#include <gtest/gtest.h>

namespace zorel::editor::test {

// Whatever the transform did: its inverted steps, applied in reverse, give back the
// document it started from, and each step maps every position it keeps into its document
// and back through its inverted map to where the position was.
inline void expectInvertible(const Transform& tr) {
    Node doc = tr.doc();
    for (int i = int(tr.steps().size()) - 1; i >= 0; --i) {
        const StepResult result = tr.steps()[size_t(i)]->invert(tr.docs()[size_t(i)])->apply(doc);
        ASSERT_TRUE(result.doc) << "inverted step " << i << ": " << result.failure.toStdString()
                                << "\n"
                                << jsonText(tr.doc()).toStdString();
        doc = *result.doc;
    }
    EXPECT_EQ(doc, tr.docBefore());

    for (size_t i = 0; i < tr.steps().size(); ++i) {
        const StepMap map = tr.steps()[i]->getMap();
        const int sizeBefore = tr.docs()[i].content().size();
        const int sizeAfter =
            (i + 1 < tr.docs().size() ? tr.docs()[i + 1] : tr.doc()).content().size();
        for (int pos = 0; pos <= sizeBefore; ++pos) {
            for (const int assoc : {-1, 1}) {
                const MapResult mapped = map.mapResult(pos, assoc);
                ASSERT_TRUE(mapped.pos >= 0 && mapped.pos <= sizeAfter)
                    << "step " << i << " maps " << pos << " to " << mapped.pos;
                if (mapped.deleted)
                    continue;
                ASSERT_EQ(map.inverted().map(mapped.pos, assoc), pos)
                    << "step " << i << " maps " << pos << " (assoc " << assoc << ") to "
                    << mapped.pos;
            }
        }
    }
}

// The transform made `expected`, and keeps its promises.
inline void expectTransform(const Transform& tr, const Node& expected) {
    EXPECT_EQ(tr.doc(), expected);
    expectInvertible(tr);
}

} // namespace zorel::editor::test
