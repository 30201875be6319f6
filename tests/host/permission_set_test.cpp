/*
 * Checks the application's permission set and the URL scope. Every command in commands::all is
 * allowed for the "main" window, while another window label and an unknown command each get their
 * own error. checkUrlScope accepts web, mail and telephone URLs.
 */
#include "host/permission_set.h"
#include "host/url_scope.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace zorel::host;

TEST(PermissionSet, MainWindowMayCallEveryInterfaceOperation) {
    const PermissionSet permissions = PermissionSet::application();
    for (const QString& command : commands::all())
        EXPECT_TRUE(permissions.check(command, "main").ok()) << command.toStdString();
}

TEST(PermissionSet, RefusesOtherWindowsAndUnknownCommands) {
    const PermissionSet permissions = PermissionSet::application();
    EXPECT_EQ(permissions.check("readTextFile", "other").error(),
              "Command readTextFile not allowed by ACL");
    EXPECT_EQ(permissions.check("removeFile", "main").error(), "Command removeFile not found");
}

TEST(UrlScope, AllowsWebMailAndTelephoneOnly) {
    for (const char* url : {"https://example.com/a?b=c", "http://example.com",
                            "mailto:someone@example.com", "tel:+15551234", "HTTPS://example.com"})
        EXPECT_TRUE(checkUrlScope(url).ok()) << url;

    // Other schemes, a scheme without "//" and text that is not a URL all get the same message
    // with the URL appended. Scheme case is ignored, as "HTTPS" passes above.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                            "zorel://x", "https:no-slashes", "not a url"})
        EXPECT_EQ(checkUrlScope(url).error(), QStringLiteral("Not allowed to open url ") + url);
}
