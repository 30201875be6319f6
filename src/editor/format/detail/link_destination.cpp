/*
 * Turns link destinations into a percent-encoded ASCII form and judges whether they may be used.
 * normalizeDestination returns an address unchanged when isEncodedAlready finds only safe
 * characters and complete escapes. Otherwise it first gives a non-ASCII host of an http, https,
 * mailto or scheme-relative address its ACE form through QUrl::toAce, then escapes every UTF-8
 * byte outside the safe set. isRefusedDestination rejects a few schemes in the normalized text,
 * and isReadableLinkAddress joins the model's allowed-address check with a scheme test.
 */
#include "editor/format/detail/link_destination.h"

#include "editor/format/detail/ascii_set.h"
#include "editor/model/link_address.h"

#include <QRegularExpression>
#include <QUrl>

namespace zorel::editor::format {

namespace {

constexpr auto safeCharacters = asciiAlnumAnd(";/?:@&=+$,-_.!~*'()#");

bool isSafeCharacter(char c) {
    return safeCharacters[uchar(c)];
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QString percentEncode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray encoded;
    encoded.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // A '%' followed by two hex digits passes as an escape, so encoding an encoded address
        // changes nothing; a lone '%' becomes "%25".
        if (isSafeCharacter(c) || (c == '%' && i + 2 < utf8.size() && isHexDigit(utf8[i + 1]) &&
                                   isHexDigit(utf8[i + 2]))) {
            encoded.append(c);
        } else {
            // Each byte of a multibyte character is escaped on its own, so "é" (C3 A9) becomes
            // "%C3%A9". The unsigned cast keeps byte >> 4 within 0 to 15.
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%').append(hex[byte >> 4]).append(hex[byte & 15]);
        }
    }
    return QString::fromLatin1(encoded);
}

// The scheme in lower case: an ASCII letter, then letters, digits, "+", "." or "-", then
// ":"; empty when the address has none.
QString schemeOf(const QString& address) {
    auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (address.isEmpty() || !isLetter(address.front()))
        return QString();
    qsizetype end = 1;
    while (end < address.size() &&
           (isLetter(address[end]) || (address[end] >= u'0' && address[end] <= u'9') ||
            address[end] == u'+' || address[end] == u'.' || address[end] == u'-'))
        ++end;
    return end < address.size() && address[end] == u':' ? address.left(end).toLower() : QString();
}

// Replaces the host in [start, end) of the address with its ASCII (punycode) form.
QString withAsciiHost(const QString& address, qsizetype start, qsizetype end) {
    const QString host = address.mid(start, end - start);
    bool ascii = true;
    for (QChar c : host)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii || host.isEmpty())
        return address;
    const QByteArray ace = QUrl::toAce(host);
    if (ace.isEmpty())
        return address;
    return address.left(start) + QString::fromLatin1(ace) + address.mid(end);
}

// The host of "//authority/path" starting at `from`: after any "user@", before ":port".
QString withAsciiAuthorityHost(const QString& address, qsizetype from) {
    qsizetype end = from;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' &&
           address[end] != u'#')
        ++end;
    qsizetype start = from;
    // Searching back from the authority's last character takes the last '@', so "//u@v@host"
    // yields the host "host". An '@' found before `from` is ignored.
    const qsizetype at = address.lastIndexOf(u'@', end - 1);
    if (at >= from)
        start = at + 1;
    qsizetype hostEnd = end;
    // For "//user@host:8080/p" the host ends at the colon and is "host".
    const qsizetype colon = address.indexOf(u':', start);
    if (colon >= 0 && colon < end)
        hostEnd = colon;
    return withAsciiHost(address, start, hostEnd);
}

QString asciiHostForm(const QString& address) {
    const QString scheme = schemeOf(address);
    if (scheme == u"http" || scheme == u"https") {
        const qsizetype from = scheme.size() + 1;
        if (address.mid(from, 2) == u"//")
            return withAsciiAuthorityHost(address, from + 2);
        return address;
    }
    if (scheme == u"mailto") {
        qsizetype end = address.indexOf(u'?');
        if (end < 0)
            end = address.size();
        const qsizetype at = address.lastIndexOf(u'@', end - 1);
        return at < 0 ? address : withAsciiHost(address, at + 1, end);
    }
    if (scheme.isEmpty() && address.startsWith(u"//"))
        return withAsciiAuthorityHost(address, 2);
    return address;
}

} // namespace

// Whether percent-encoding would leave the address as it is: only safe ASCII characters
// and complete escapes. Such an address also has an ASCII host already.
bool isEncodedAlready(const QString& address) {
    for (qsizetype i = 0; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (c >= 0x80)
            return false;
        if (c == u'%') {
            if (i + 2 >= address.size() || !isHexDigit(char(address[i + 1].unicode())) ||
                !isHexDigit(char(address[i + 2].unicode())))
                return false;
        } else if (!isSafeCharacter(char(c))) {
            return false;
        }
    }
    return true;
}

QString normalizeDestination(const QString& destination) {
    if (isEncodedAlready(destination))
        return destination;
    return percentEncode(asciiHostForm(destination));
}

bool isRefusedDestination(const QString& normalized) {
    // Every refused scheme starts with one of these letters.
    const QStringView trimmed = QStringView(normalized).trimmed();
    // Only the ends are trimmed. A first letter other than these means no refused scheme can
    // match, and the lowering and matching below are skipped.
    if (trimmed.isEmpty() || !QStringView(u"vjfdVJFD").contains(trimmed.front()))
        return false;
    const QString address = trimmed.toString().toLower();
    static const QRegularExpression image(
        QStringLiteral("^data:image/(gif|png|jpeg|webp|svg\\+xml);"));
    // "data:image/png;base64,..." passes, but "data:image/png,..." has no ';' after the type and
    // falls through to the "data:" refusal.
    if (address.startsWith(u"data:image/") && image.match(address).hasMatch())
        return false;
    for (const char* scheme : {"vbscript:", "javascript:", "file:", "data:"})
        if (address.startsWith(QLatin1String(scheme)))
            return true;
    return false;
}

bool isReadableLinkAddress(const QString& href) {
    // Scheme detection sees what the check sees: "java\nscript:" is a scheme too.
    const QString cleaned = withoutSpaceOrControls(href);
    if (cleaned.isEmpty())
        return false;
    // An address with no scheme, such as a relative path, is readable even when the allowed check
    // turns it down.
    return isAllowedLinkAddress(href) || schemeOf(cleaned).isEmpty();
}

} // namespace zorel::editor::format
