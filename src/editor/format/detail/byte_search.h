#pragma once

#include <QByteArrayView>

#include <string_view>

namespace zorel::editor::format {

// Whether the bytes hold the sequence. QByteArray::contains tries a sequence of several bytes
// at every position in turn; the standard search jumps from one occurrence of its first byte
// to the next, several times faster over a long note that holds it rarely.
inline bool containsBytes(QByteArrayView bytes, std::string_view sequence) {
    return std::string_view(bytes.data(), size_t(bytes.size())).find(sequence) !=
           std::string_view::npos;
}

} // namespace zorel::editor::format
