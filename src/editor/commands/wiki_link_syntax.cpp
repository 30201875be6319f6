#include "editor/commands/wiki_link_syntax.h"

namespace zorel::editor::commands {

namespace {

bool endsTarget(QChar c) {
    return c == u']' || c == u'|' || c == u'#' || c == u'\n';
}

// The end of a link whose "[[" starts at `start`, or -1 when none starts there. A target
// cannot hold "]" or "|", so it runs up to the first of those; an alias cannot hold "]",
// so it runs up to the first "]"; both must be one character or more.
qsizetype linkEnd(QStringView text, qsizetype start, qsizetype& targetEnd) {
    const qsizetype size = text.size();
    qsizetype at = start + 2;
    while (at < size && !endsTarget(text[at]))
        ++at;
    if (at == start + 2 || at >= size)
        return -1;
    targetEnd = at;
    if (text[at] == u'|') {
        const qsizetype aliasStart = at + 1;
        at = aliasStart;
        while (at < size && text[at] != u']')
            ++at;
        if (at == aliasStart)
            return -1;
    }
    if (at + 1 < size && text[at] == u']' && text[at + 1] == u']')
        return at + 2;
    return -1;
}

} // namespace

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

QString trimLinkTarget(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLinkWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && isLinkWhiteSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

std::vector<WikiLinkMatch> findWikiLinks(QStringView text) {
    std::vector<WikiLinkMatch> links;
    qsizetype at = text.indexOf(u"[[");
    while (at >= 0) {
        qsizetype targetEnd = 0;
        const qsizetype end = linkEnd(text, at, targetEnd);
        if (end < 0) {
            at = text.indexOf(u"[[", at + 1);
            continue;
        }
        links.push_back(
            {int(at), int(end), trimLinkTarget(text.sliced(at + 2, targetEnd - at - 2))});
        at = text.indexOf(u"[[", end);
    }
    return links;
}

} // namespace zorel::editor::commands
