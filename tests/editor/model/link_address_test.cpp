#include "editor/model/link_address.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using zorel::editor::isAllowedLinkAddress;

struct AddressCase {
    const char* address;
    bool accepted;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << '"' << c.address << '"';
}

class LinkAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(LinkAddressTest, AcceptsOnlySafeAddresses) {
    EXPECT_EQ(isAllowedLinkAddress(QString::fromUtf8(GetParam().address)), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkAddressTest,
    ::testing::Values(
        // The listed schemes, in any case.
        AddressCase{"https://example.org", true}, AddressCase{"HTTP://x", true},
        AddressCase{"ftp://h/f", true}, AddressCase{"ftps:x", true},
        AddressCase{"mailto:a@b.c", true}, AddressCase{"tel:+123", true},
        AddressCase{"callto:x", true}, AddressCase{"sms:1", true}, AddressCase{"cid:x", true},
        AddressCase{"xmpp:a@b", true},
        // Not starting with a Latin letter: paths, fragments, digits.
        AddressCase{"/notes/a.md", true}, AddressCase{"#intro", true},
        AddressCase{"./docs.md", true}, AddressCase{"2024", true}, AddressCase{"é:x", true},
        // A scheme-less run that ends at the end or before a character that cannot go on.
        AddressCase{"page.html", true}, AddressCase{"my-site.org/a", true},
        AddressCase{"a?b", true}, AddressCase{"notes#x", true},
        // Other schemes and hosts with a path are refused.
        AddressCase{"example.org/a", false}, AddressCase{"file:///etc/passwd", false},
        AddressCase{"foo:bar", false}, AddressCase{"javascript:alert(1)", false},
        AddressCase{"JavaScript:alert(1)", false}, AddressCase{"data:text/html,x", false},
        AddressCase{"vbscript:x", false}, AddressCase{"https", true}, AddressCase{"", false},
        AddressCase{"   ", false},
        // White space and control characters cannot hide a scheme.
        AddressCase{" java\nscript:alert(1)", false}, AddressCase{"java\tscript:x", false},
        AddressCase{"java\x01script:x", false}, AddressCase{" https://ok", true},
        AddressCase{"ht tp://x", true}));
