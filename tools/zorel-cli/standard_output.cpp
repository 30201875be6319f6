/*
 * Writes a whole buffer to standard output with raw write calls, looping because write may take
 * fewer bytes than asked, and retrying when a signal interrupts it.
 */
#include "standard_output.h"

#include <cerrno>
#include <unistd.h>

namespace zorel::cli {

bool writeStandardOutput(QByteArrayView bytes) {
    const char* next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

} // namespace zorel::cli
