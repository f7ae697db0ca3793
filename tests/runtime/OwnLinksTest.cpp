/*
 * Checks, with tables of addresses and expected answers, which links the program may open and
 * which are mere placeholders. isOwnLink() accepts the program's own site, pages below an optional
 * web service base and the readme in the program's folder. isPlaceholderLink() judges the host
 * alone, so an address can pass one check and fail the other.
 */
#include <gtest/gtest.h>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "runtime/OwnLinks.h"

namespace {

TEST(OwnLinks, OnlyTheProgramsOwnAddressesOpen) {
  struct Case {
    std::u16string_view url;
    bool own;
  };
  // Query and fragment are allowed after the path, but a blank, a line break, a shell expression,
  // a step up with two dots or a non-ASCII letter leads to refusal even on the right host.
  const Case cases[] = {
      {OWN_WEBSITE_URL, true},
      {OWN_HELP_URL, true},
      {OWN_TABLES_URL, true},
      {u"https://www.tollervane.example/qx7/tables/world?mode=career&page=2#top", true},
      {u"", false},
      {u"https://www.tollervane.example", false},             // not the whole address
      {u"https://www.tollervane.example.evil.test/", false},  // another host
      {u"http://www.tollervane.example/", false},             // another scheme
      {u"file:///etc/passwd", false},
      {u"--help", false},
      {u"https://www.tollervane.example/ --new-window", false},  // a blank would split nothing, but is refused
      {u"https://www.tollervane.example/a\nb", false},
      {u"https://www.tollervane.example/$(id)", false},
      {u"https://www.tollervane.example/qx7/help/../../x", false},
      {u"https://www.tollervane.example/\u00e9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.own, isOwnLink(c.url)) << toUtf8(c.url);
}

TEST(OwnLinks, PagesBelowTheWebServiceOpenToo) {
  // The base has no final slash, so the address must continue with one. That is what tells port
  // 23080 from 230801.
  const std::u16string_view base = u"http://localhost:23080";
  const struct {
    std::u16string_view url;
    bool own;
  } cases[] = {
      {u"http://localhost:23080/qx7/highscoretable.php?mode=2", true},
      {u"http://localhost:23080/", true},
      {u"http://localhost:23080", false},    // the base alone names no page
      {u"http://localhost:230801/", false},  // another port
      {u"http://localhost:23080.evil.test/", false},
      {u"http://localhost:23080/../x", false},
      {u"http://localhost:23080/a b", false},
      {u"https://localhost:23080/qx7/", false},  // another scheme
  };
  for (const auto& c : cases) EXPECT_EQ(c.own, isOwnLink(c.url, base)) << toUtf8(c.url);
  // The same service is accepted in the table above; the base counts only for the call it is
  // passed to.
  EXPECT_FALSE(isOwnLink(u"http://localhost:23080/qx7/")) << "without a base, nothing below it";
  EXPECT_FALSE(isOwnLink(u"/x", u"")) << "an unusable setting adds nothing";
  // A base adds to the built-in addresses and does not replace them.
  EXPECT_TRUE(isOwnLink(OWN_HELP_URL, base));
}

TEST(OwnLinks, TheDocumentationOpensOnlyFromTheProgramsFolder) {
  const UString readme = readmeLink();
  // No slash is added between folder and file name, so getExecutableFolder() has to end with one.
  EXPECT_EQ(u"file://" + getExecutableFolder() + u"readme.htm", readme);
  EXPECT_TRUE(isOwnLink(readme));
  // The whole link must match: a relative path, a longer file name, a fragment or a detour through
  // the parent folder is refused.
  for (const UString& other : {UString(u"file://readme.htm"), UString(u"file://./readme.htm"),
                               u"file://" + getCurrentDirectory() + u"/readme.htm.exe", readme + u"#x",
                               u"file://" + getExecutableFolder() + u"../readme.htm"})
    EXPECT_FALSE(isOwnLink(other)) << toUtf8(other);
}

TEST(OwnLinks, OnlyTheReservedExampleHostIsAPlaceholder) {
  struct Case {
    std::u16string_view url;
    bool placeholder;
  };
  // Letter case, a port and a final dot make no difference to the host. Its last label must match
  // as a whole, so "notexample" does not count, while a host made of that label alone does.
  const Case cases[] = {
      {u"https://www.tollervane.example/qx7/help/", true},
      {u"https://WWW.Tollervane.EXAMPLE./", true},
      {u"https://example:8080/x", true},
      {u"https://www.tollervane.example", true},
      {u"https://www.tollervane.com/qx7/help/", false},
      {u"https://www.example.com/", false},
      {u"https://www.tollervane.com/www.x.example/", false},  // only the host counts
      {u"https://www.notexample/", false},
      {u"www.tollervane.example/", false},  // no scheme, no host
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.placeholder, isPlaceholderLink(c.url)) << toUtf8(c.url);
}

}  // namespace
