#include "standard_input.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zorel::cli {

std::optional<QByteArray> readStandardInput(QString& error) {
    QByteArray bytes;
    // A note redirected from a file is read into a buffer of its size, not into one that
    // grows to twice that as it fills.
    struct stat status;
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes.reserve(qsizetype(status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        bytes.append(buffer, count);
    }
}

} // namespace zorel::cli
