#include "standard_input.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zorel::cli {

std::optional<QByteArray> readStandardInput(QString& error) {
    QByteArray bytes;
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
