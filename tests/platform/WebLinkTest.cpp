// Which addresses the game hands to the browser: absolute web addresses only,
// nothing a file, a script or a blank could turn into something else.
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/WebLink.h"

namespace {

// One address and the exact answer IsWebLink must give for it.
struct LinkCase {
    const char* link;
    bool accepted;
};

const LinkCase kLinks[] = {
    {"https://games.example.org/more", true},
    {"http://games.example.org/", true},
    {"HTTPS://games.example.org/a?b=c&d=e#f", true},
    {"https://games.example.org", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"games.example.org/more", false},
    {"/usr/bin/xterm", false},
    {"../promo.html", false},
    {"ftp://games.example.org/", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"https:games.example.org", false},
    {"-https://games.example.org", false},
    {" https://games.example.org", false},
    {"https://games.example.org/a b", false},
    {"https://games.example.org/\n--help", false},
    {"https://games.example.org/\t", false},
    {"https://games.example.org/\x7f", false},
};

TEST(WebLinkTest, OnlyAbsoluteHttpAndHttpsAddressesAreOpenable) {
    for (const LinkCase& c : kLinks) {
        // The quotes in the failure message make an empty link or a leading blank visible.
        EXPECT_EQ(platform::IsWebLink(c.link), c.accepted) << '"' << c.link << '"';
    }
}

TEST(WebLinkTest, ARefusedAddressStartsNothing) {
    // Both addresses are refused rows of the table, so false is due before a browser could start.
    EXPECT_FALSE(platform::OpenInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(platform::OpenInBrowser(""));
}

}  // namespace
