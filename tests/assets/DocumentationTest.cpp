// The documentation file the build writes beside the program, which the help screen opens: every
// link in it points into the page itself, at an anchor that exists, and it loads nothing from
// outside (no scripts, images, style sheets or fonts), so it reads the same from any folder and
// without a network.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"

namespace {

std::string readBuiltReadme() {
  std::ifstream file(toUtf8(getExecutableFolder()) + "readme.htm", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(Documentation, EveryLinkLeadsToAnAnchorOfThePageItself) {
  const std::string page = readBuiltReadme();
  ASSERT_FALSE(page.empty()) << "readme.htm is not beside the program";
  std::string lower = page;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The quoted values of an attribute, wherever it stands.
  const auto valuesOf = [&](const std::string& attribute) {
    std::vector<std::string> values;
    const std::string opening = " " + attribute + "=\"";
    for (std::size_t at = lower.find(opening); at != std::string::npos; at = lower.find(opening, at + 1)) {
      const std::size_t start = at + opening.size(), close = page.find('"', start);
      values.push_back(page.substr(start, close - start));
    }
    return values;
  };
  const std::vector<std::string> ids = valuesOf("id");
  const std::set<std::string> anchors(ids.begin(), ids.end());
  int links = 0;
  for (const std::string& target : valuesOf("href")) {
    ++links;
    ASSERT_TRUE(target.starts_with("#")) << target << " leaves the page";
    EXPECT_TRUE(anchors.count(target.substr(1))) << target << " has no anchor";
  }
  // Every href is written the one way the scan reads.
  std::size_t hrefs = 0;
  for (std::size_t at = lower.find("href"); at != std::string::npos; at = lower.find("href", at + 1)) ++hrefs;
  EXPECT_EQ(static_cast<std::size_t>(links), hrefs);
  EXPECT_GT(links, 0);
  for (const char* outside : {"src=", "url(", "@import", "<link", "<script", "<iframe", "<object", "<embed", "://"})
    EXPECT_EQ(std::string::npos, lower.find(outside)) << outside;
}

}  // namespace
