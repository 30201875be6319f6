#include "editor/format/detail/link_definitions.h"

#include <QRegularExpression>

namespace zorel::editor::format {

namespace {

// A label holds no unescaped bracket.
const QString labelPattern = QStringLiteral(R"(\[((?:[^\[\]\\]|\\.)+)\])");

} // namespace

QString matchedLabel(QStringView label) {
    return label.toString().simplified().toCaseFolded();
}

QSet<QString> bracketedLabels(const QByteArray& text) {
    static const QRegularExpression bracketed(labelPattern);
    QSet<QString> labels;
    for (auto it = bracketed.globalMatch(QString::fromUtf8(text)); it.hasNext();)
        labels.insert(matchedLabel(it.next().capturedView(1)));
    return labels;
}

QByteArray definitionsUsed(const QList<QByteArray>& lines, int first, int last,
                           const QSet<QString>& used) {
    // A definition starts on a line of its own with its label; its destination and title
    // may take the lines after it. A label that starts with "^" is a footnote's (one that
    // holds nothing is dropped, and leaves its line to no block).
    static const QRegularExpression definitionStart(QStringLiteral("^ {0,3}(?!\\[\\^)") +
                                                    labelPattern + QStringLiteral(":"));
    QByteArray kept;
    bool keeping = false;
    for (int line = std::max(first, 1); line <= last && line <= lines.size(); ++line) {
        QByteArray text = lines[line - 1];
        if (text.endsWith('\r'))
            text.chop(1);
        const QRegularExpressionMatch start = definitionStart.match(QString::fromUtf8(text));
        if (start.hasMatch())
            keeping = used.contains(matchedLabel(start.capturedView(1)));
        if (!keeping)
            continue;
        if (!kept.isEmpty())
            kept += '\n';
        kept += text;
    }
    return kept;
}

} // namespace zorel::editor::format
