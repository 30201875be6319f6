/*
 * Caches each note's link targets under the file stamp at which they were read. lookup answers
 * only for an equal stamp, and store keeps an entry only if the file had settled before the read
 * began.
 */
#include "store/link_target_cache.h"

#include <algorithm>
#include <ctime>

namespace zorel::store {

namespace {
// Longer than the coarsest file time resolution in use (two seconds on FAT volumes).
constexpr qint64 settledAfterNs = 2'500'000'000;
} // namespace

qint64 LinkTargetCache::nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Wall-clock time in nanoseconds, the same scale as the stamp times it is compared with.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<QStringList> LinkTargetCache::lookup(const QString& path,
                                                   const host::FileStamp& stamp) const {
    const auto found = m_entries.constFind(path);
    if (found == m_entries.cend() || !(found->stamp == stamp))
        return std::nullopt;
    return found->targets;
}

void LinkTargetCache::store(const QString& path, const host::FileStamp& stamp,
                            const QStringList& targets, qint64 readStartNs) {
    const qint64 latestChange = std::max(stamp.modifiedNs, stamp.changedNs);
    // Example: last change at 10.0 s and read started at 13.0 s gives 12.5 < 13, so the entry is
    // kept; a read at 11.0 s removes any older entry as well.
    if (latestChange + settledAfterNs < readStartNs)
        m_entries.insert(path, {stamp, targets});
    else
        m_entries.remove(path);
}

} // namespace zorel::store
