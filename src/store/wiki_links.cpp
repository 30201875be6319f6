/*
 * Finds wiki link targets in note text with two cached patterns, one for the plain bracket form
 * and one for the backslash-escaped form, and trims plain targets by a fixed set of white-space
 * characters plus any Unicode space separator.
 */
#include "store/wiki_links.h"

#include <QRegularExpression>

namespace zorel::store {

namespace {

// Group 1 takes the target up to the first ']', '|', '#' or line break, then an optional '|alias'
// and the closing pair must follow, so a target holding '#' or a line break makes the link not
// match at all.
const QRegularExpression& plainLinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\[\[([^\]|#\n]+?)(?:\|[^\]]+?)?\]\])"));
    return pattern;
}

const QRegularExpression& escapedLinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\\\[\\\[([^\]|#\n]+?)(?:\|[^\]]+?)?\\\]\\\])"));
    return pattern;
}

bool isLinkWhiteSpace(QChar c) {
    switch (c.unicode()) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0xFEFF:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return c.category() == QChar::Separator_Space;
    }
}

// Collects group 1 of every non-overlapping match, in text order.
void appendTargets(const QRegularExpression& pattern, const QString& text, bool trim,
                   QStringList& targets) {
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QString target = matches.next().captured(1);
        targets << (trim ? trimLinkTarget(target) : target);
    }
}

} // namespace

QString trimLinkTarget(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLinkWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isLinkWhiteSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringList extractWikiLinkTargets(const QString& text) {
    QStringList targets;
    // Most notes hold no link at all; skip the pattern search for them.
    if (!text.contains(u'['))
        return targets;
    // Plain results all come before escaped ones rather than being merged by position.
    appendTargets(plainLinkPattern(), text, true, targets);
    appendTargets(escapedLinkPattern(), text, false, targets);
    return targets;
}

} // namespace zorel::store
