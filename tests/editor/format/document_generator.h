#pragma once

#include "editor/model/node.h"

#include <random>

namespace zorel::editor::format::test {

// Random documents over the whole schema: every block and mark, nesting, attributes, kept
// source (front matter, tables, HTML, footnotes; inline HTML, footnote references, linked
// images), task markers, fence info after the language, and the characters markdown gives
// meaning to ("_*~[]<>&\#`!" and more) at every position of a text. A `Held` document is one the
// reader can give, so that writing and reading it must give it back; a `Loose` one also has what
// the reader never gives (white space at the edges of blocks, marks and hard breaks, runs of
// spaces, empty blocks, lists whose tightness cannot be written), whose first save must then be
// final.
enum class DocumentShape { Held, Loose };

Node generateDocument(std::mt19937& random, DocumentShape shape);

// Whether a document has the shape of a held one: no white space where the reader drops or
// moves it, no paragraph that writes nothing. A smaller document made from a held one keeps
// failing for the same reason only while it has this shape.
bool hasHeldShape(const Node& document);

} // namespace zorel::editor::format::test
