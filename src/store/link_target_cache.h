#pragma once

#include "host/host_services.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace zorel::store {

// The wiki-link targets of notes as last read from disk, each with the stamp of the file
// version it came from. An entry answers only for that exact version, so it never gives
// what a fresh read would not.
class LinkTargetCache {
public:
    std::optional<QStringList> lookup(const QString& path, const host::FileStamp& stamp) const;

    // Keeps `targets` for the version `stamp`, read after the clock showed `readStartNs`.
    // A version changed too shortly before the read may share its stamp with a later
    // version (file times are coarser than a nanosecond), so it is not kept.
    void store(const QString& path, const host::FileStamp& stamp, const QStringList& targets,
               qint64 readStartNs);

    bool contains(const QString& path) const { return m_entries.contains(path); }

    static qint64 nowNs();

private:
    struct Entry {
        host::FileStamp stamp;
        QStringList targets;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace zorel::store
