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
#include "generated/TextKey.h"
#include "language/Language.h"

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

// What the page says of the first screens is what the program shows: the name is asked once the
// title sequence is over, and the game-mode screen offers its six modes by their captions, the
// difficulty being chosen on the screen after it.
TEST(Documentation, TheFirstScreensAreDescribedAsTheyCome) {
  const std::string page = readBuiltReadme();
  ASSERT_FALSE(page.empty()) << "readme.htm is not beside the program";
  const std::size_t sequence = page.find("title sequence"), name = page.find("asks for your");
  ASSERT_NE(std::string::npos, sequence);
  ASSERT_NE(std::string::npos, name);
  EXPECT_LT(sequence, name) << "the name is asked after the title sequence";

  Language::InputNames inputNames;
  const UString allLanguages;
  const Language table{allLanguages, inputNames, &Language::fillCompiledIn};
  const std::size_t modes = page.find("<dt>Game mode</dt>");
  ASSERT_NE(std::string::npos, modes);
  const std::string entry = page.substr(modes, page.find("</dd>", modes) - modes);
  for (int key : {LOCALGAME, DOUBLEGAME, LANGAME, INTERNETPRIVATEGAME, INTERNETGAME, PLAYBACKGAME})
    EXPECT_NE(std::string::npos, entry.find("\"" + toUtf8(table.getText(0, key)) + "\""))
        << toUtf8(table.getText(0, key));
  EXPECT_NE(std::string::npos, entry.find("Six modes"));
  const std::size_t settings = entry.find("game settings");
  ASSERT_NE(std::string::npos, settings);
  EXPECT_NE(std::string::npos, entry.find("difficulty", settings)) << "the other modes' difficulty is on the settings";
}

}  // namespace
