#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace zorel::fuzz {

// The fuzzer's bytes as the text a note file or the clipboard would give: UTF-8, with
// invalid sequences replaced as when a file is read.
inline QString textOf(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace zorel::fuzz
