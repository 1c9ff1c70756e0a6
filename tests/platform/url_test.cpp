#include "platform/url.h"

#include <gtest/gtest.h>

namespace {

// Checks that only http and https addresses, in any letter case and with something after the
// slashes, count as web addresses, and that openUrl turns everything else away.
TEST(Url, OnlyHttpAndHttpsAddressesAreWebAddresses) {
  struct Case {
    const char* address;
    bool web;
  };
  // Leading blanks, inner spaces or newlines, a single slash after the scheme, bare paths and
  // other schemes all fail.
  const Case cases[] = {
      {"http://example.org/games", true},
      {"https://example.org", true},
      {"HTTPS://Example.org", true},
      {"http://", false},
      {"https://", false},
      {"", false},
      {"ftp://example.org", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"example.org", false},
      {"javascript:alert(1)", false},
      {" http://example.org", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n--help", false},
      {"http:/example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::isWebAddress(c.address), c.web) << c.address;
}

TEST(Url, RefusedAddressesAreNotOpened) {
  // Each of these fails before the opener is asked, so nothing starts.
  for (const char* address : {"file:///tmp/x.sh", "mailto:someone@example.org", "", "xdg-open"})
    EXPECT_FALSE(plat::openUrl(address)) << address;
}

}  // namespace
