#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorel::testing {

// A temporary folder with helpers to lay out files in it. Paths are canonical, so they
// compare equal to the paths that the host reports.
class TempDir {
public:
    TempDir() : m_root(QDir(m_dir.path()).canonicalPath()) {}

    const QString& path() const { return m_root; }
    QString path(const QString& relative) const { return m_root + u'/' + relative; }

    QString write(const QString& relative, const QByteArray& content = {}) const {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
        file.write(content);
        return full;
    }

    QString mkdir(const QString& relative) const {
        const QString full = path(relative);
        QDir().mkpath(full);
        return full;
    }

    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace zorel::testing
