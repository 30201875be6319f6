/*
 * Accepts an address only if Qt parses it strictly and its scheme is http or https followed by
 * "//", or is mailto or tel.
 */
#include "host/url_scope.h"

#include <QUrl>

namespace zorel::host {

Status checkUrlScope(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme(); // lower-cased by QUrl
    const QString rest = url.mid(scheme.size() + 1);
    const bool web = (scheme == u"http" || scheme == u"https") && rest.startsWith(u"//");
    const bool other = scheme == u"mailto" || scheme == u"tel";
    if (parsed.isValid() && (web || other))
        return Done{};
    return Error{QStringLiteral("Not allowed to open url ") + url};
}

} // namespace zorel::host
