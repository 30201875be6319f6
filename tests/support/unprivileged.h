#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorel::testing {

// File-permission tests act as a user whom permission bits bind; root is bound by none, so
// when the tests run as root that user is "nobody".
constexpr uid_t unprivilegedUid = 65534;
constexpr gid_t unprivilegedGid = 65534;

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Runs `work` as a user whom permission bits bind: in a child process that gives up root
// first when the tests run as root, in this process otherwise. Answers what `work` answered,
// or nothing when the child could not run it.
inline std::optional<QByteArray> asUnprivilegedUser(const std::function<QByteArray()>& work) {
    if (!runningAsRoot())
        return work();
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(unprivilegedGid) != 0 ||
            ::setuid(unprivilegedUid) != 0)
            ::_exit(2);
        const QByteArray answer = work();
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t written =
                ::write(channel[1], answer.constData() + done, size_t(answer.size() - done));
            if (written <= 0)
                ::_exit(3);
            done += written;
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, count);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

// Makes `path` belong to the user that asUnprivilegedUser() runs as (when that is not us).
inline void giveToUnprivilegedUser(const QString& path) {
    if (runningAsRoot())
        ::lchown(path.toUtf8().constData(), unprivilegedUid, unprivilegedGid);
}

inline struct stat statusOf(const QString& path) {
    struct stat status {};
    ::lstat(path.toUtf8().constData(), &status);
    return status;
}

} // namespace zorel::testing
