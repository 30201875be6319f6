#pragma once

#include "editor/model/node.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace zorel::editor::format {

// A long note is read a run of blocks at a time: cmark's tree and the element tree of one
// run live only while that run is read, so that memory and time grow with the note's
// length alone, and not faster.

// Where the (prepared) note is cut into runs of whole top-level blocks of at least
// `pieceBytes` bytes each: byte offsets of the lines that begin such a run, after the first
// run. A run begins at the margin after a blank line, where the parse of the run before it
// shows that its last block ended: the parse of the blocks after it then starts as it does
// in the whole note. Each run is parsed once on the way (again only where its last block
// may go on past its end), so that finding the cuts costs no parse of its own. None where
// the note cannot be cut: a note that may hold a link reference definition, which every
// block of the note may use, or a footnote, whose definitions are read with the whole note
// in view.
std::vector<qsizetype> pieceStarts(const QByteArray& utf8, qsizetype pieceBytes);

// The document read run by run, the same as reading the note's body at once (inline code
// keeps its spaces, as a note's markdown wrote them); none where a run has to go through
// the general HTML parser, for which the note must be read as a whole.
std::optional<Node> readInPieces(const QByteArray& utf8, qsizetype pieceBytes);

// The document read as runs cut at `cuts` (byte offsets of lines, in order), or none where
// a run has to go through the general HTML parser.
std::optional<Node> readRuns(const QByteArray& utf8, const std::vector<qsizetype>& cuts);

} // namespace zorel::editor::format
