// The inputs the fuzzers ever failed on (fuzz/regressions) and their seeds (fuzz/corpus), for
// the tests that replay them.
#pragma once

#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace zorel::editor::format {

struct FuzzInput {
    std::string name;
    QString text;
};

inline std::vector<FuzzInput> fuzzInputs() {
    std::vector<FuzzInput> inputs;
    for (const char* folder : {"regressions", "corpus"}) {
        QDirIterator files(QStringLiteral(ZOREL_FUZZ_DIR "/") + QLatin1String(folder), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            inputs.push_back({file.fileName().toStdString(), QString::fromUtf8(file.readAll())});
        }
    }
    return inputs;
}

} // namespace zorel::editor::format
