// The text-key generator turns the committed list into the TextKey enumeration and the key
// registrations, and refuses a list whose numbering would be wrong, naming the line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/FileTestSupport.h"
#include "support/ToolRunner.h"

using namespace testsupport;
using testing::HasSubstr;

namespace {

// Runs textkeygen on lists and language files written to a temporary folder, then checks its
// status, its error text and what it wrote under out. Both runners fill this struct: generate
// passes the list alone, generateLanguages adds the language files, and status stays -1 until the
// tool has returned. Refused input must give status 1, the expected message and, in the tables of
// cases, no out folder. Accepted input gives 0, and the generated source is compared as text. Some
// tests run the tool twice in one folder, so a later run can meet the files of an earlier one.
struct Generated {
  int status = -1;
  std::string errors;
};

// The name keys.txt is fixed because the expected messages begin with it, and a second call on the
// same folder overwrites it. The out folder is not made here, so if it exists afterwards the tool
// made it.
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
  // In the first list index 2 never appears, yet only the doubled 1 is reported; the 3 after it
  // brings no second message. In the second, the blank line counts towards the line number, and 4
  // D is not blamed for the gap before 3. The list 0, 2, 1 has two faults: 2 arrives while 1 is
  // missing, then 1 arrives out of order. NULLTEXT clashes with NULL because that is the name NULL
  // gets in the enumeration.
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
      {"0 NULL\n1 UNUSED_1\n",
       "keys.txt:2: stand-in key string \"UNUSED_1\" must name its own index, 1, and be marked empty", 1},
      {"# nothing\n", "keys.txt: the list names no key", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // A new folder for each case, so an out folder left by one case cannot fail the check of the
    // next.
    TempFolder folder;
    const Generated result = generate(folder, c.list);
    EXPECT_EQ(1, result.status);
    EXPECT_THAT(result.errors, HasSubstr(c.error));
    // Each message ends in one newline, so counting newlines counts messages and catches follow-on
    // errors that the substring check would let through.
    EXPECT_EQ(c.errorCount, std::count(result.errors.begin(), result.errors.end(), '\n')) << result.errors;
    // A refused list must leave nothing behind that a build could pick up.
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

  // NULL is a standard macro and cannot be an enumerator, so that key appears as NULLTEXT with its
  // key string kept in the comment.
  const std::string enumeration = readText(folder.path() / "out/TextKey.h");
  EXPECT_THAT(enumeration, HasSubstr("enum TextKey : int {\n"
                                     "  NULLTEXT,  // 0 \"NULL\"\n"
                                     "  WAVEX,  // 1 %d\n"
                                     "  ERRORMINVERSION,  // 2 %s %.2lf\n"
                                     "  DIK_ESCAPE,  // 3\n"
                                     "  RESERVED_4,  // 4 empty\n"
                                     "  MEDALHINT,  // 5 plain\n"
                                     "};\n"));
  // One more than the last index, 5 + 1 = 6, with the empty-marked row counted too.
  EXPECT_THAT(enumeration, HasSubstr("inline constexpr int TEXTKEYCOUNT = 6;\n"));
  // The two flags at the end of a row are the empty and plain marks: RESERVED_4 has true, false
  // and MEDALHINT false, true. NULL has no text but is not marked here, so both of its flags are
  // false. The closing brace in the expected text proves that no row follows.
  EXPECT_THAT(readText(folder.path() / "out/TextKeyTable.h"),
              HasSubstr("    {u\"NULL\", TextKey::NULLTEXT, u\"\", false, false},\n"
                        "    {u\"WAVEX\", TextKey::WAVEX, u\"%d\", false, false},\n"
                        "    {u\"ERRORMINVERSION\", TextKey::ERRORMINVERSION, u\"%s %.2lf\", false, false},\n"
                        "    {u\"DIK_ESCAPE\", TextKey::DIK_ESCAPE, u\"\", false, false},\n"
                        "    {u\"RESERVED_4\", TextKey::RESERVED_4, u\"\", true, false},\n"
                        "    {u\"MEDALHINT\", TextKey::MEDALHINT, u\"\", false, true},\n};\n"));
  const std::string registrations = readText(folder.path() / "out/TextKeyRegistrations.cpp");
  EXPECT_THAT(registrations,
              HasSubstr("void registerTextKey_ERRORMINVERSION(TextKeyMap& keyMap) { "
                        "keyMap.insert(std::pair<UString, int>(UString(u\"ERRORMINVERSION\"), 2)); }\n"));
  // The function names use the key string, not the enumerator, so the first is
  // registerTextKey_NULL and not registerTextKey_NULLTEXT.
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
  // The time is moved back an hour because a rewrite straight after the first run could get the
  // same time stamp and go unnoticed.
  std::filesystem::last_write_time(folder.path() / "out/TextKey.h", stamp - std::chrono::hours(1));
  // This call writes keys.txt again, so the list is now newer than the output. The tool has to
  // compare contents, not times, to leave the header alone.
  ASSERT_EQ(0, generate(folder, list).status);
  EXPECT_EQ(stamp - std::chrono::hours(1), std::filesystem::last_write_time(folder.path() / "out/TextKey.h"));
}

namespace {

// The key list the language-file tests run over: an empty-marked row, a row of its own, a format.
constexpr const char* SMALL_LIST =
    "0 NULL empty\n"
    "1 A\n"
    "2 B\n"
    "3 RESERVED_3 empty\n"
    "4 C %s\n";

// Runs the generator over SMALL_LIST and the given language files (name, text).
Generated generateLanguages(const TempFolder& folder, const std::vector<std::pair<std::string, std::string>>& files) {
  // Indexes 0 and 3 are marked empty, which leaves A, B and C as the keys a language file has
  // texts for.
  writeFile(folder.path() / "keys.txt", std::string(SMALL_LIST));
  // The tool takes the list first, the output folder second, and then the language files, whose
  // names tell it the language: en.txt is English and fr.txt French.
  std::vector<std::string> arguments = {(folder.path() / "keys.txt").string(), (folder.path() / "out").string()};
  for (const auto& [name, text] : files) {
    writeFile(folder.path() / name, text);
    arguments.push_back((folder.path() / name).string());
  }
  Generated result;
  result.status = runTool("textkeygen", arguments, &result.errors);
  return result;
}

}  // namespace

TEST(TextKeyGen, RefusesABadLanguageFileNamingFileAndLine) {
  struct Case {
    const char* english;
    const char* error;
  };
  // An escaped last quote is part of the text, so that line has no closing quote. 110000 is one
  // past the last Unicode code point, 10FFFF, and D800 is half of a surrogate pair. C3 needs a
  // continuation byte, which the bracket is not, and E6 97 is a three-byte character cut short. C2
  // A0 is valid UTF-8 but looks like a plain space, so it is refused for another reason than
  // those.
  const Case cases[] = {
      {"A \"x\"\nD \"y\"\n", "en.txt:2: unknown key \"D\""},
      {"# texts\nA \"x\"\nA \"y\"\n", "en.txt:3: key \"A\" repeats the one on line 2"},
      {"A x\n", "en.txt:1: a line is a key string, blanks and a text in double quotes"},
      {"A\"x\"\n", "en.txt:1: a line is a key string, blanks and a text in double quotes"},
      {"\"x\"\n", "en.txt:1: a line is a key string, blanks and a text in double quotes"},
      {"A \"x\" # why\n", "en.txt:1: key \"A\": nothing may follow the closing quote"},
      {"A \"x\n", "en.txt:1: key \"A\": the text has no closing quote"},
      {"A \"x\\\"\n", "en.txt:1: key \"A\": the text has no closing quote"},
      {"A \"\\n\"\n", "en.txt:1: key \"A\": unknown escape \"\\n\""},
      {"A \"\\u{}\"\n", "en.txt:1: key \"A\": \"\\u\" must be followed by one to six hexadecimal digits"},
      {"A \"\\u{1234567}\"\n", "en.txt:1: key \"A\": \"\\u\" must be followed by one to six hexadecimal digits"},
      {"A \"\\u0041\"\n", "en.txt:1: key \"A\": \"\\u\" must be followed by one to six hexadecimal digits"},
      {"A \"\\u{110000}\"\n", "en.txt:1: key \"A\": \\u{110000} is not a character a text can hold"},
      {"A \"\\u{D800}\"\n", "en.txt:1: key \"A\": \\u{D800} is not a character a text can hold"},
      {"A \"\\u{0}\"\n", "en.txt:1: key \"A\": \\u{0} is not a character a text can hold"},
      // The characters an editor hides are written out.
      {"A \"a\tb\"\n", "en.txt:1: key \"A\": U+0009 must be written \\u{9}"},
      {"A \"a\xC2\xA0:\"\n", "en.txt:1: key \"A\": U+00A0 must be written \\u{A0}"},
      {"A \"\xC3(\"\n", "en.txt:1: key \"A\": the text is not valid UTF-8"},
      {"A \"\xC0\xAF\"\n", "en.txt:1: key \"A\": the text is not valid UTF-8"},  // an overlong "/"
      {"A \"\xE6\x97\"\n", "en.txt:1: key \"A\": the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    TempFolder folder;
    const Generated result = generateLanguages(folder, {{"en.txt", c.english}});
    EXPECT_EQ(1, result.status);
    EXPECT_THAT(result.errors, HasSubstr(c.error));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out"));
  }

  // A fault of another language's file names that file.
  TempFolder folder;
  // The English file is valid here, so the message can only come from the second line of the
  // French one.
  const Generated french = generateLanguages(folder, {{"en.txt", "A \"x\"\n"}, {"fr.txt", "A \"x\"\nB y\n"}});
  EXPECT_EQ(1, french.status);
  EXPECT_THAT(french.errors, HasSubstr("fr.txt:2: a line is a key string"));
  // A file that names no language, and a language without English to fall back on.
  EXPECT_EQ(1, generateLanguages(folder, {{"en.txt", ""}, {"nl.txt", ""}}).status);
  // The folder still holds en.txt from the calls above, but it is not passed this time. The
  // languages present are those on the command line, not those lying in the folder.
  EXPECT_EQ(1, generateLanguages(folder, {{"fr.txt", ""}}).status);
}

TEST(TextKeyGen, ACompleteFileMissingAKeyFailsNamingIt) {
  TempFolder folder;
  const Generated result = generateLanguages(folder, {{"en.txt", "A \"Apple\"\nB \"Bee\"\nC \"Hi %s\"\n"},
                                                      {"fr.txt", "#complete\nA \"Pomme\"\nC \"Salut %s\"\n"}});
  EXPECT_EQ(1, result.status);
  // A key that is absent has no line, so this message names just the file.
  EXPECT_THAT(result.errors, HasSubstr("fr.txt: key \"B\" is missing, and the file is marked complete"));

  // The empty-marked rows need no line, and a complete file with every other key builds.
  const Generated complete =
      generateLanguages(folder, {{"en.txt", "#complete\nA \"Apple\"\nB \"Bee\"\nC \"Hi %s\"\n"},
                                 {"fr.txt", "#complete\nA \"Pomme\"\nB \"Abeille\"\nC \"Salut %s\"\n"}});
  EXPECT_EQ(0, complete.status) << complete.errors;
  // Status 0 alone would prove little, since a file that lacks texts and is not marked complete
  // also builds. The missing notice shows that nothing was filled in.
  EXPECT_THAT(complete.errors, testing::Not(HasSubstr("taken from English")));
}

TEST(TextKeyGen, WritesEachFillerWithTheTextsItLeavesOutTakenFromEnglish) {
  TempFolder folder;
  const Generated result = generateLanguages(
      folder,
      {{"en.txt",
        "# English\n\nA  \"Apple \\\"x\\\" \\\\ \\u{2}  \xC3\xA9 \xE6\x97\xA5 \\u{1F600}\\u{a0}\"\r\nC \"Hi %s\"\n"},
       {"fr.txt", "A \"Pomme\"\n"}});
  ASSERT_EQ(0, result.status) << result.errors;
  EXPECT_THAT(result.errors, HasSubstr("en.txt: 1 texts not written, shown as their key strings"));
  // English lacks just B, while French lacks B and C, so the counts are 1 and 2. The rows marked
  // empty, 0 and 3, are in neither count.
  EXPECT_THAT(result.errors, HasSubstr("fr.txt: 2 texts taken from English"));

  // Every entry of the row is stored once, in index order; everything outside printable ASCII is
  // a universal character name.
  EXPECT_THAT(readText(folder.path() / "out/LanguageEnglish.cpp"),
              HasSubstr("void Language::fillEnglish() {\n"
                        "  texts[0][0] = u\"\";\n"
                        "  texts[0][1] = u\"Apple \\\"x\\\" \\\\ \\u0002  \\u00E9 \\u65E5 \\U0001F600\\u00A0\";\n"
                        "  texts[0][2] = u\"B\";\n"
                        "  texts[0][3] = u\"\";\n"
                        "  texts[0][4] = u\"Hi %s\";\n"
                        "}\n"));
  // French is row 1 of texts. Its C comes from English, and its B ends up as the key string
  // because English has no text for it either.
  EXPECT_THAT(readText(folder.path() / "out/LanguageFrench.cpp"), HasSubstr("void Language::fillFrench() {\n"
                                                                            "  texts[1][0] = u\"\";\n"
                                                                            "  texts[1][1] = u\"Pomme\";\n"
                                                                            "  texts[1][2] = u\"B\";\n"
                                                                            "  texts[1][3] = u\"\";\n"
                                                                            "  texts[1][4] = u\"Hi %s\";\n"
                                                                            "}\n"));
  // With nothing to put in it, the function is still written, with an empty body.
  EXPECT_THAT(readText(folder.path() / "out/LanguageFillEmpty.cpp"), HasSubstr("void Language::fillEmpty() {}\n"));
  // No German file was passed, so no German filler may appear.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "out/LanguageGerman.cpp"));
}
