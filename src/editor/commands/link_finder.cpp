/*
 * Finds web addresses, e-mail addresses and scheme-prefixed links in plain text, and gives each
 * one its range, kind and target address. A single regular expression proposes candidates.
 * findLinks then refuses candidates glued to a preceding word character and trims trailing
 * punctuation and unmatched closing brackets. Host names must be an IPv4 address or end in a
 * top-level domain from a list read once from the application's resources. singleLinkIn and
 * passesHostTest build on findLinks to check a single word and a found link's host.
 */
#include "editor/commands/link_finder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace zorel::editor::commands {

namespace {

const QSet<QString>& topLevelDomains() {
    // Read once, on first use. Blank lines and lines starting with # are skipped, and names are
    // lower-cased. Each name's ASCII-compatible form is added too, so a domain matches whichever
    // way it is written. A missing resource stops the program.
    static const QSet<QString> domains = [] {
        QSet<QString> result;
        QFile file(QStringLiteral(":/zorel/editor/top_level_domains.txt"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The list of top-level domains is missing from the resources");
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line.trimmed()).toLower();
            if (name.isEmpty() || name.startsWith(u'#'))
                continue;
            result.insert(name);
            // Host names may be written in their ASCII form too.
            const QString ascii = QString::fromLatin1(QUrl::toAce(name));
            if (!ascii.isEmpty())
                result.insert(ascii.toLower());
        }
        return result;
    }();
    return domains;
}

const QRegularExpression& candidates() {
    // There are three alternatives. The scheme group covers both the "://" schemes and the
    // colon-only schemes. The email group covers a local part, @ and a dotted domain. The host
    // group covers dotted labels with an optional port and path. At any position the first
    // alternative that matches wins.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<scheme>(?:https?|ftps?|file)://[^\s<>"]+)"
                       R"(|(?:mailto|tel|callto|sms|cid|xmpp):[^\s<>"]+))"
                       R"(|(?<email>[\w!#$%&'*+/=?^`{|}~-]+(?:\.[\w!#$%&'*+/=?^`{|}~-]+)*)"
                       R"(@(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+[\p{L}\p{N}-]+))"
                       R"(|(?<host>(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+)"
                       R"([\p{L}\p{N}-]+(?::\d{1,5})?(?:[/?#][^\s<>"]*)?))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isFourNumbers(const QString& host) {
    static const QRegularExpression numbers(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+$)"));
    return numbers.match(host).hasMatch();
}

bool isIpv4(const QString& host) {
    if (!isFourNumbers(host))
        return false;
    for (const QString& part : host.split(u'.'))
        if (part.toInt() > 255)
            return false;
    return true;
}

// The host of an address: after the scheme and any user part, up to a port, path, query or
// fragment.
QString hostOf(const FoundLink& link) {
    QString rest = link.value;
    if (link.kind == FoundLink::Kind::WithScheme) {
        const qsizetype colon = rest.indexOf(u':');
        rest = rest.mid(colon + 1);
        while (rest.startsWith(u'/'))
            rest.remove(0, 1);
    }
    if (const qsizetype at = rest.lastIndexOf(u'@'); at >= 0)
        rest = rest.mid(at + 1);
    static const QRegularExpression end(QStringLiteral("[/?#:]"));
    const qsizetype cut = rest.indexOf(end);
    return cut < 0 ? rest : rest.left(cut);
}

// Drops the punctuation that ends a sentence rather than the address, and closing brackets
// that the address does not open.
int trimmedEnd(const QString& text, int start, int end) {
    static const QString trailing = QStringLiteral(".,;:!?'\"*_~");
    for (;;) {
        if (end <= start)
            return end;
        const QChar last = text[end - 1];
        if (trailing.contains(last)) {
            --end;
            continue;
        }
        const QChar open = last == u')'   ? u'('
                           : last == u']' ? u'['
                           : last == u'}' ? u'{'
                                          : QChar();
        if (!open.isNull()) {
            const QStringView part = QStringView(text).mid(start, end - start);
            if (part.count(open) < part.count(last)) {
                --end;
                continue;
            }
        }
        return end;
    }
}

bool knownHost(const QString& host) {
    if (isIpv4(host))
        return true;
    const qsizetype dot = host.lastIndexOf(u'.');
    // The text after the last dot must be a listed top-level domain. Requiring dot > 0 means at
    // least one character comes before it, so ".com" alone fails.
    return dot > 0 && isTopLevelDomain(host.mid(dot + 1));
}

} // namespace

bool isTopLevelDomain(const QString& label) {
    return topLevelDomains().contains(label.toLower());
}

std::vector<FoundLink> findLinks(const QString& text) {
    std::vector<FoundLink> links;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const QRegularExpressionMatch match = candidates().match(text, offset);
        if (!match.hasMatch())
            break;
        const int start = int(match.capturedStart());
        // The start of the text counts as a space, so a link at the very beginning is never
        // refused for what precedes it.
        const QChar before = start > 0 ? text[start - 1] : QChar(u' ');
        FoundLink link{FoundLink::Kind::HostName, start, int(match.capturedEnd()), {}, {}};
        // A candidate glued to a letter, digit, @ or _ before it belongs to a longer word and is
        // refused.
        bool valid = !before.isLetterOrNumber() && before != u'@' && before != u'_';
        if (match.capturedLength(u"scheme") > 0) {
            link.kind = FoundLink::Kind::WithScheme;
            link.end = trimmedEnd(text, start, link.end);
        } else if (match.capturedLength(u"email") > 0) {
            link.kind = FoundLink::Kind::Email;
            // An e-mail may also not follow ".", "-" or "+", and a host name may not follow "." or
            // "-". This refuses matches that start partway through a longer address.
            valid = valid && before != u'.' && before != u'-' && before != u'+';
        } else {
            link.end = trimmedEnd(text, start, link.end);
            valid = valid && before != u'.' && before != u'-';
        }
        link.value = text.mid(start, link.end - start);
        if (link.kind != FoundLink::Kind::WithScheme)
            valid = valid && knownHost(hostOf(link));
        else
            valid =
                valid && !link.value.endsWith(u':') && !link.value.endsWith(QStringLiteral("//"));
        if (!valid) {
            // The search retries one character later, so a shorter candidate that starts inside
            // the refused one can still be found.
            offset = start + 1;
            continue;
        }
        link.href = link.kind == FoundLink::Kind::Email ? QStringLiteral("mailto:") + link.value
                    : link.kind == FoundLink::Kind::HostName
                        ? QStringLiteral("http://") + link.value
                        : link.value;
        links.push_back(link);
        // The search resumes at the trimmed end, so any trimmed punctuation is scanned again.
        offset = link.end;
    }
    return links;
}

std::optional<FoundLink> singleLinkIn(const QString& word) {
    const auto links = findLinks(word);
    if (links.size() != 1)
        return std::nullopt;
    const FoundLink& link = links.front();
    // Exactly one link must fill the whole word, or fill all of it except one matching pair of
    // round or square brackets. For example, "(example.com)" has 13 characters, and its link runs
    // from 1 to 12.
    if (link.start == 0 && link.end == word.size())
        return link;
    const bool wrapped = link.start == 1 && link.end == word.size() - 1 &&
                         ((word.front() == u'(' && word.back() == u')') ||
                          (word.front() == u'[' && word.back() == u']'));
    return wrapped ? std::optional<FoundLink>(link) : std::nullopt;
}

bool passesHostTest(const FoundLink& link) {
    if (link.kind == FoundLink::Kind::WithScheme) {
        const qsizetype colon = link.value.indexOf(u':');
        if (link.value.mid(colon, 3) == u"://" || !link.value.contains(u'@'))
            return true;
    }
    const QString host = hostOf(link);
    return host.contains(u'.') && !isFourNumbers(host);
}

} // namespace zorel::editor::commands
