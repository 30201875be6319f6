#include "commonmark_examples.h"

#include <QFile>
#include <QStringList>

namespace zorel::editor::format {

// The examples as the package's own extractor finds them: a fence line of 32 backticks
// and "example", the markdown, a line ".", the HTML, and the closing fence. "→" stands for
// a tab.
std::vector<Example> loadCommonMarkExamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QString fence(32, u'`');
    std::vector<Example> examples;
    QString section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u'#') && !lines[i].startsWith(fence)) {
            section = lines[i].section(u' ', 1);
            continue;
        }
        if (lines[i] != fence + QStringLiteral(" example"))
            continue;
        QString markdown;
        for (++i; i < lines.size() && lines[i] != u"."; ++i)
            markdown += lines[i] + u'\n';
        while (i < lines.size() && lines[i] != fence)
            ++i;
        markdown.replace(QChar(0x2192), u'\t');
        examples.push_back({int(examples.size()) + 1, section, markdown});
    }
    return examples;
}

} // namespace zorel::editor::format
