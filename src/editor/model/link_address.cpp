#include "editor/model/link_address.h"

#include <algorithm>
#include <array>

namespace zorel::editor {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isRunCharacter(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'.' || c == u'-';
}
// What may not follow a scheme-like run: anything that could continue it or make it a
// scheme or a host with a path. A "-" may, so a run can end before one.
bool continuesRun(QChar c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'.' || c == u'/' || c == u':';
}

constexpr std::array<const char*, 10> allowedSchemes = {"http", "https",  "ftp", "ftps", "mailto",
                                                        "tel",  "callto", "sms", "cid",  "xmpp"};

} // namespace

QString withoutSpaceOrControls(const QString& address) {
    auto dropped = [](QChar c) {
        // Printable ASCII, most of any address, is neither.
        if (c.unicode() > 0x20 && c.unicode() < 0x7f)
            return false;
        return c.isSpace() || c.category() == QChar::Other_Control;
    };
    // Most addresses have neither; they are kept without a copy.
    if (std::none_of(address.begin(), address.end(), dropped))
        return address;
    QString cleaned;
    cleaned.reserve(address.size());
    for (QChar c : address)
        if (!dropped(c))
            cleaned.append(c);
    return cleaned;
}

bool isAllowedLinkAddress(const QString& address) {
    const QString cleaned = withoutSpaceOrControls(address);
    if (cleaned.isEmpty())
        return false;

    for (const char* scheme : allowedSchemes) {
        const QLatin1String name(scheme);
        if (cleaned.size() > name.size() && cleaned[name.size()] == u':' &&
            cleaned.startsWith(name, Qt::CaseInsensitive))
            return true;
    }
    if (!isAsciiLetter(cleaned.front()))
        return true;
    for (int end = 1; end <= cleaned.size() && isRunCharacter(cleaned[end - 1]); ++end)
        if (end == cleaned.size() || !continuesRun(cleaned[end]))
            return true;
    return false;
}

} // namespace zorel::editor
