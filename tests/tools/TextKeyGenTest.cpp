// The text-key generator turns the committed list into the TextKey enumeration and the key
// registrations, and refuses a list whose numbering would be wrong, naming the line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "../core/FileTestSupport.h"
#include "../support/ToolRunner.h"

using namespace testsupport;
using testing::HasSubstr;

namespace {

struct Generated {
  int status = -1;
  std::string errors;
};

Generated generate(const TempFolder& folder, const std::string& list) {
  writeFile(folder.path() / "keys.txt", list);
  Generated result;
  result.status =
      runTool("textkeygen", {(folder.path() / "keys.txt").string(), (folder.path() / "out").string()}, &result.errors);
  return result;
}

}  // namespace

TEST(TextKeyGen, RefusesABadListNamingTheLine) {
  struct Case {
    const char* list;
    const char* error;
    int errorCount;  // a fault is reported once, not again at every later line
  };
  const Case cases[] = {
      {"0 NULL\n1 A\n1 B\n3 C\n", "keys.txt:3: index 1 is doubled (first on line 2)", 1},
      {"0 NULL\n1 A\n\n3 C\n4 D\n", "keys.txt:4: index 2 is missing (this line lists index 3)", 1},
      {"# no key 0\n1 A\n", "keys.txt:2: index 0 is missing", 1},
      {"0 NULL\n1 A\n2 B\n1 C\n", "keys.txt:4: index 1 is doubled (first on line 2)", 1},
      {"0 NULL\n2 B\n1 A\n", "keys.txt:3: index 1 is out of order (it follows index 2)", 2},
      {"0 NULL\n1 A\n2 A  # again\n", "keys.txt:3: key string \"A\" repeats the one on line 2", 1},
      {"0 NULL\n1 NULLTEXT\n", "keys.txt:2: key string \"NULLTEXT\" repeats the one on line 1", 1},
      {"0 NULL\nx A\n2 B\n", "keys.txt:2: \"x\" is not an index", 1},
      {"0 NULL\n1\n2 B\n3\n", "keys.txt:2: index 1 has no key string", 2},
      {"0 NULL\n1 2D\n2 B\n", "keys.txt:2: key string \"2D\" is not a name code can use", 1},
      {"0 NULL\n1 WAVEX %q\n", "keys.txt:2: \"%q\" is not a printf placeholder", 1},
      {"0 NULL\n1 WAVEX d\n2 B\n", "keys.txt:2: \"d\" is not a printf placeholder, \"empty\" or \"plain\"", 1},
      {"0 NULL\n1 A empty %d\n", "keys.txt:2: key string \"A\" is marked empty but has placeholders", 1},
      {"0 NULL\n1 A %s plain\n", "keys.txt:2: key string \"A\" is marked plain but has placeholders", 1},
      {"0 NULL\n1 A plain empty\n", "keys.txt:2: key string \"A\" is marked both empty and plain", 1},
      {"0 NULL\n1 A empty empty\n2 B\n", "keys.txt:2: \"empty\" is marked twice", 1},
      // A row without a key of its own carries its own index in its stand-in, and is empty.
      {"0 NULL\n1 RESERVED_2 empty\n", "keys.txt:2: stand-in key string \"RESERVED_2\" must name its own index, 1", 1},
      {"0 NULL\n1 UNUSED_01 empty\n", "keys.txt:2: stand-in key string \"UNUSED_01\" must name its own index, 1", 1},
      {"0 NULL\n1 UNUSED_1\n", "keys.txt:2: stand-in key string \"UNUSED_1\" must name its own index, 1, and be marked empty", 1},
      {"# nothing\n", "keys.txt: the list names no key", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    TempFolder folder;
    const Generated result = generate(folder, c.list);
    EXPECT_EQ(1, result.status);
    EXPECT_THAT(result.errors, HasSubstr(c.error));
    EXPECT_EQ(c.errorCount, std::count(result.errors.begin(), result.errors.end(), '\n')) << result.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
  }
}

TEST(TextKeyGen, WritesTheEnumerationAndRegistrationsInListOrder) {
  TempFolder folder;
  const std::string list =
      "# a comment\n"
      "0   NULL            # the empty text\n"
      "\n"
      "1   WAVEX           %d\n"
      "2   ERRORMINVERSION %s %.2lf\n"
      "3   DIK_ESCAPE\n"
      "4   RESERVED_4      empty\n"
      "5   MEDALHINT       plain\n";
  const Generated result = generate(folder, list);
  ASSERT_EQ(0, result.status) << result.errors;

  const std::string enumeration = readText(folder.path() / "out/TextKey.h");
  EXPECT_THAT(enumeration, HasSubstr("enum TextKey : int {\n"
                                     "  NULLTEXT,  // 0 \"NULL\"\n"
                                     "  WAVEX,  // 1 %d\n"
                                     "  ERRORMINVERSION,  // 2 %s %.2lf\n"
                                     "  DIK_ESCAPE,  // 3\n"
                                     "  RESERVED_4,  // 4 empty\n"
                                     "  MEDALHINT,  // 5 plain\n"
                                     "};\n"));
  EXPECT_THAT(enumeration, HasSubstr("inline constexpr int TEXTKEYCOUNT = 6;\n"));
  EXPECT_THAT(readText(folder.path() / "out/TextKeyTable.h"),
              HasSubstr("    {u\"NULL\", NULLTEXT, u\"\", false, false},\n"
                        "    {u\"WAVEX\", WAVEX, u\"%d\", false, false},\n"
                        "    {u\"ERRORMINVERSION\", ERRORMINVERSION, u\"%s %.2lf\", false, false},\n"
                        "    {u\"DIK_ESCAPE\", DIK_ESCAPE, u\"\", false, false},\n"
                        "    {u\"RESERVED_4\", RESERVED_4, u\"\", true, false},\n"
                        "    {u\"MEDALHINT\", MEDALHINT, u\"\", false, true},\n};\n"));
  const std::string registrations = readText(folder.path() / "out/TextKeyRegistrations.cpp");
  EXPECT_THAT(registrations, HasSubstr("void registerTextKey_ERRORMINVERSION(TextKeyMap& keyMap) { "
                                       "keyMap.insert(std::pair<UString, int>(UString(u\"ERRORMINVERSION\"), 2)); }\n"));
  EXPECT_THAT(registrations, HasSubstr("void Language::registerKeys() {\n"
                                       "  registerTextKey_NULL(keyMap);\n"
                                       "  registerTextKey_WAVEX(keyMap);\n"
                                       "  registerTextKey_ERRORMINVERSION(keyMap);\n"
                                       "  registerTextKey_DIK_ESCAPE(keyMap);\n"
                                       "  registerTextKey_RESERVED_4(keyMap);\n"
                                       "  registerTextKey_MEDALHINT(keyMap);\n"
                                       "}\n"));

  // An unchanged list leaves the files alone, so nothing that includes them recompiles.
  const auto stamp = std::filesystem::last_write_time(folder.path() / "out/TextKey.h");
  std::filesystem::last_write_time(folder.path() / "out/TextKey.h", stamp - std::chrono::hours(1));
  ASSERT_EQ(0, generate(folder, list).status);
  EXPECT_EQ(stamp - std::chrono::hours(1), std::filesystem::last_write_time(folder.path() / "out/TextKey.h"));
}
