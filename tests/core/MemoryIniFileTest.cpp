// Ini files: the reading rules (odd ones included), typed values, the defaults pattern, saving and
// reading back, and loading through the file manager.

#include <gtest/gtest.h>

#include <climits>

#include "core/ByteBuffer.h"
#include "core/ErrorManager.h"
#include "core/MemoryIniFile.h"
#include "core/WadWriter.h"
#include "support/FileTestSupport.h"
#include "support/LogCapture.h"

using namespace testsupport;

namespace {

// The length is passed explicitly, so NUL bytes inside the text reach the parser. An object made
// this way has no path and cannot be saved.
MemoryIniFile parse(const std::string& text) {
  return MemoryIniFile(ByteBuffer(text.data(), static_cast<int>(text.size())));
}

}  // namespace

TEST(MemoryIniFile, ReadingRules) {
  struct Case {
    const char* rule;
    std::string text;
    UString section, key;
    const char16_t* value;  // null: the key is absent
  };
  // A line with = is a key line, split at its first =; a line without one names a section.
  // "Graphics" therefore becomes the section "raphic", and "x" loses its only character and names
  // the empty section. The UTF-16 case gives its length of 16 because every second byte is zero.
  const Case cases[] = {
      {"the first of two values stays", "[A]\nx=1\nx=2\n", u"A", u"x", u"1"},
      {"blanks beside = belong to key and value", "[A]\na = b\n", u"A", u"a ", u" b"},
      {"so the bare key is absent", "[A]\na = b\n", u"A", u"a", nullptr},
      {"the value runs past further =", "[A]\nkey=v=w\n", u"A", u"key", u"v=w"},
      {"a section line loses its first and last character", "Graphics\nk=v\n", u"raphic", u"k", u"v"},
      {"brackets are not checked", "(Audio>\nk=v\n", u"Audio", u"k", u"v"},
      {"keys before any section belong to the empty section", "k=v\n[A]\n", u"", u"k", u"v"},
      {"a one-character line names the empty section", "[A]\nx\nk=v\n", u"", u"k", u"v"},
      {"lines are trimmed of blanks, tabs and CRs", "  [A]\t\r\n\t k=v \r\n", u"A", u"k", u"v"},
      {"a section met again continues", "[A]\na=1\n[B]\nb=2\n[A]\nc=3\n", u"A", u"c", u"3"},
      {"empty lines are skipped", "[A]\n\n   \nk=v", u"A", u"k", u"v"},
      {"an empty key and value are kept", "[A]\n=\n", u"A", u"", u""},
      {"there are no comments", "[A]\n;k=v\n", u"A", u";k", u"v"},
      {"a UTF-8 mark is dropped", "\xEF\xBB\xBF[A]\nk=\xC3\xA9\n", u"A", u"k", u"\u00e9"},
      {"UTF-16 with its mark", std::string("\xFF\xFE[\0A\0]\0\n\0k\0=\0v\0", 16), u"A", u"k", u"v"},
      {"sections and keys are case-sensitive", "[A]\nK=v\n", u"a", u"K", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    MemoryIniFile ini = parse(c.text);
    // Absence is asked through hasKey, since getString on a missing key throws.
    if (!c.value) {
      EXPECT_FALSE(ini.hasKey(c.section, c.key));
      continue;
    }
    ASSERT_TRUE(ini.hasKey(c.section, c.key));
    EXPECT_EQ(ini.getString(c.section, c.key), c.value);
  }
}

TEST(MemoryIniFile, ATextCutShortOrOfOtherBytesIsNotWholeAndNamesTheFirstFaultyLine) {
  struct Case {
    const char* what;
    std::string text;
    bool bWhole;
    int faultyLine;  // 0 for none
    UString faultyText;
  };
  const Case cases[] = {
      {"nothing", "", true, 0, u""},
      {"as saved, with its mark and CR LF", "\xEF\xBB\xBF[A]\r\nk=v\r\n", true, 0, u""},
      {"LF only, blank lines, tabs and a Latin-1 byte", "[A]\n\n\tk=\xE9 v\n", true, 0, u""},
      {"cut inside a key line", "[A]\r\nk=v\r\nkey=12", false, 3, u"key=12"},
      {"cut inside a section line", "[A]\r\nk=v\r\n[Gra", false, 3, u"[Gra"},
      {"cut between CR and LF", "[A]\r\nk=v\r", false, 2, u"k=v\r"},
      {"a line that is neither", "[A]\n\nk=v\nstray words\n[B]\nx\n", false, 4, u"stray words"},
      {"a NUL", std::string("[A]\nk=v\0\n", 9), false, 2, UString(u"k=v\0", 4)},
      {"other control bytes", "[A]\nk=\x01\x02\n", false, 2, u"k=\x01\x02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MemoryIniFile ini = parse(c.text);
    EXPECT_EQ(c.bWhole, ini.isWhole());
    EXPECT_EQ(c.faultyLine, ini.getFaultyLine());
    EXPECT_EQ(c.faultyText, ini.getFaultyLineText());
  }
  const Bytes garbage = randomBytes(2000);
  EXPECT_FALSE(parse(std::string(garbage.begin(), garbage.end())).isWhole()) << "random bytes";
}

TEST(MemoryIniFile, TypedValues) {
  MemoryIniFile ini = parse(
      "[T]\nint=42xyz\nneg=-7\nbad=abc\ndbl=0.25\nexp=1e3\nyes=Yes\nyellow=Yellow\nlower=yes\ntrue=true\none=1\nempty="
      "\n");
  // Numbers are read from the front and the rest is ignored: "42xyz" gives 42, and "abc" gives 0
  // without an error.
  EXPECT_EQ(ini.getInt(u"T", u"int"), 42);
  EXPECT_EQ(ini.getInt(u"T", u"neg"), -7);
  EXPECT_EQ(ini.getInt(u"T", u"bad"), 0);
  EXPECT_EQ(ini.getDouble(u"T", u"dbl"), 0.25);
  EXPECT_EQ(ini.getDouble(u"T", u"exp"), 1000.0);
  EXPECT_EQ(ini.getDouble(u"T", u"bad"), 0.0);
  // A capital Y at the start makes a value true, so "Yellow" passes while "yes", "true" and "1" do
  // not. Settings edited by hand depend on this.
  for (const char16_t* key : {u"yes", u"yellow"}) EXPECT_TRUE(ini.getBool(u"T", key)) << toUtf8(key);
  for (const char16_t* key : {u"lower", u"true", u"one", u"empty"}) EXPECT_FALSE(ini.getBool(u"T", key)) << toUtf8(key);

  ini.setDouble(u"T", u"d", 1.5);
  ini.setInt(u"T", u"i", -12);
  ini.setBool(u"T", u"b", true);
  ini.setBool(u"T", u"c", false);
  // Doubles are written with eight decimals, whatever the value needs.
  EXPECT_EQ(ini.getString(u"T", u"d"), u"1.50000000");
  EXPECT_EQ(ini.getString(u"T", u"i"), u"-12");
  EXPECT_EQ(ini.getString(u"T", u"b"), u"Yes");
  EXPECT_EQ(ini.getString(u"T", u"c"), u"No");
  // Setting replaces a value, unlike a repeated key in the text, where the first one stays.
  ini.setString(u"T", u"int", u"5");
  EXPECT_EQ(ini.getInt(u"T", u"int"), 5) << "a set value replaces the read one";
}

TEST(MemoryIniFile, IntegersBeyondAnIntAreClampedWithALogLine) {
  // The capture has to exist before the reads, because the warnings are logged by getInt.
  LogCapture log;
  MemoryIniFile ini = parse(
      "[A]\nfrequency=99999999999\nlow=-9223372036854775808\nhuge=99999999999999999999\n"
      "edge=2147483647\n");
  EXPECT_EQ(INT_MAX, ini.getInt(u"A", u"frequency"));
  EXPECT_EQ(INT_MIN, ini.getInt(u"A", u"low"));
  // Twenty digits exceed even a 64-bit integer, so the conversion itself overflows and must still
  // end at INT_MAX.
  EXPECT_EQ(INT_MAX, ini.getInt(u"A", u"huge"));
  // This value equals INT_MAX and fits, so it must not add a fourth log line.
  EXPECT_EQ(INT_MAX, ini.getInt(u"A", u"edge"));
  const std::vector<std::string> texts = log.texts();
  ASSERT_EQ(3u, texts.size()) << "one line per clamped value, none for a value in range";
  EXPECT_NE(
      std::string::npos,
      texts[0].find("WARNING: '99999999999' of key 'frequency' in section 'A' is out of range; using 2147483647."))
      << texts[0];
  EXPECT_EQ(u"99999999999", ini.getString(u"A", u"frequency")) << "the user's text is kept as it was";
}

TEST(MemoryIniFile, AMissingKeyIsFatalThroughTheGetters) {
  MemoryIniFile ini = parse("[Xaf]\n");
  try {
    ini.getInt(u"Xaf", u"debugLevel");
    // Reached only if getInt returns instead of throwing.
    ADD_FAILURE();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.text, u"Key 'debugLevel' could not be found in section 'Xaf'.");
  }
}

TEST(MemoryIniFile, MissingSettingsAreWrittenWithTheirDefaultsAndSavedInOrder) {
  TempFolder folder;
  InstalledFileManager files;
  // With the archives off, the file is looked for on disk, where the test wrote it.
  files->bUseWad = false;
  UString path = folder / "QX7Pellavin.cfg";
  // The stored 0.5 differs from the default 0.1 used below, so an overwritten setting would show.
  writeFile(folder.path() / "QX7Pellavin.cfg", "[XafInput]\nrepeatRate=0.5\n");
  {
    MemoryIniFile ini(path);
    // The pattern every service follows: write a missing key's default, then read it back.
    if (!ini.hasKey(u"XafInput", u"repeatRate")) ini.setDouble(u"XafInput", u"repeatRate", 0.1);
    if (!ini.hasKey(u"XafInput", u"bTrackKeyboard")) ini.setBool(u"XafInput", u"bTrackKeyboard", true);
    if (!ini.hasKey(u"Xaf", u"debugLevel")) ini.setInt(u"Xaf", u"debugLevel", 0);
    // Asking creates the section as a side effect, which is why [FontCache] appears in the saved
    // file without keys.
    ini.hasKey(u"FontCache", u"cacheTTLframes");  // only asked: the section is saved empty
    EXPECT_EQ(ini.getDouble(u"XafInput", u"repeatRate"), 0.5);
    EXPECT_TRUE(ini.getBool(u"XafInput", u"bTrackKeyboard"));
    ASSERT_TRUE(ini.save());
  }
  // Sections and keys come out sorted, not in the order they were set, and a blank line follows
  // each section. The repeat rate is still "0.5" rather than "0.50000000", because values are held
  // as text and this one was never set.
  EXPECT_EQ(readText(folder.path() / "QX7Pellavin.cfg"),
            "\xEF\xBB\xBF[FontCache]\r\n\r\n"
            "[Xaf]\r\ndebugLevel=0\r\n\r\n"
            "[XafInput]\r\nbTrackKeyboard=Yes\r\nrepeatRate=0.5\r\n\r\n");
}

TEST(MemoryIniFile, SavedFilesReadBackTheSame) {
  TempFolder folder;
  InstalledFileManager files;
  files->bUseWad = false;
  UString path = folder / "round.ini";
  // Gathers what a round trip could lose: blanks around names and values, a second =, non-ASCII
  // text and a section without keys. "[]" names the empty section again, so "late" joins "k0"
  // there.
  const std::string text =
      "k0=v0\n[A]\na = b \nkey=v=w\n[ spaced ]\n\xC3\xA9t\xC3\xA9=\xE2\x82\xAC\n[Empty]\n[]\nlate=1\n";
  {
    MemoryIniFile written = parse(text);
    // The path must not exist yet: this shows that opening a missing file gives an empty object
    // instead of an error.
    MemoryIniFile copy(path);
    EXPECT_EQ(copy.serialize(), MemoryIniFile(ByteBuffer()).serialize()) << "a missing file reads empty";
    writeFile(folder.path() / "round.ini", written.serialize());
  }
  MemoryIniFile reread(path);
  // Comparing the serialized forms covers every section and key at once; the lookups below then
  // check that the names were not altered alike on both sides.
  EXPECT_EQ(reread.serialize(), parse(text).serialize());
  EXPECT_EQ(reread.getString(u"A", u"a "), u" b");
  EXPECT_EQ(reread.getString(u" spaced ", u"\u00e9t\u00e9"), u"\u20ac");
  EXPECT_EQ(reread.getString(u"", u"late"), u"1");
  EXPECT_EQ(reread.getString(u"", u"k0"), u"v0");
}

TEST(MemoryIniFile, LoadsFromTheArchivesButSavesToDisk) {
  TempFolder folder;
  // The archive and the ini file are named by relative paths, so the working folder must be the
  // temporary one.
  ScopedCurrentDirectory inFolder(folder.path());
  InstalledFileManager files;
  std::string skin = "[0]\nx=3\n";
  WadWriter writer;
  writer.add(u"gfx/ship.tga.ini", reinterpret_cast<const std::uint8_t*>(skin.data()), skin.size(),
             WadWriter::Compression::STORED);
  ASSERT_TRUE(writer.write(u"main.dat"));
  // The archive has to be written completely before the manager opens it.
  files->useWad(u"main.dat");

  MemoryIniFile ini(u"gfx/ship.tga.ini");
  EXPECT_EQ(ini.getInt(u"0", u"x"), 3);
  ini.setInt(u"0", u"x", 4);
  // The folder exists only inside the archive so far, and saving needs a real one on disk.
  std::filesystem::create_directories("gfx");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(readText("gfx/ship.tga.ini"), "\xEF\xBB\xBF[0]\r\nx=4\r\n\r\n");
}

TEST(MemoryIniFile, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  TempFolder folder;
  InstalledFileManager files;
  // Opening succeeds with an empty object although the folder is missing; the failure only shows
  // when saving.
  MemoryIniFile ini(folder / "missing/QX7Pellavin.cfg");
  ini.setBool(u"Xaf", u"bTickWhilePaused", false);
  EXPECT_FALSE(ini.save());
  EXPECT_FALSE(MemoryIniFile(ByteBuffer()).save()) << "a file parsed from memory has nowhere to go";
}

TEST(MemoryIniFile, SettingReadersWriteMissingDefaultsAndKeepWhatIsThere) {
  MemoryIniFile ini = parse("[S]\nkept=7\nflag=Yes\nrate=0.5\nname=x\n");
  // Each default differs from the stored value, so returning the default by mistake would fail.
  EXPECT_EQ(7, ini.readInt(u"S", u"kept", 1));
  EXPECT_TRUE(ini.readBool(u"S", u"flag", false));
  EXPECT_EQ(0.5, ini.readDouble(u"S", u"rate", 0.25));
  EXPECT_EQ(u"x", ini.readString(u"S", u"name", u"y"));

  // For a missing key the default is both returned and stored, which replaces the hasKey, set and
  // get sequence.
  EXPECT_EQ(-2, ini.readInt(u"S", u"newInt", -2));
  EXPECT_FALSE(ini.readBool(u"S", u"newBool", false));
  EXPECT_EQ(0.25, ini.readDouble(u"S", u"newDouble", 0.25));
  // The default holds an = itself, which is harmless because a key line is split only at its first
  // one.
  EXPECT_EQ(u"text=with equals", ini.readString(u"S", u"newText", u"text=with equals"));
  // The stored defaults have the same text forms as the typed setters write.
  EXPECT_EQ(u"-2", ini.getString(u"S", u"newInt"));
  EXPECT_EQ(u"No", ini.getString(u"S", u"newBool"));
  EXPECT_EQ(u"0.25000000", ini.getString(u"S", u"newDouble"));
  // Reading with a default of 1 must not have rewritten the existing value.
  EXPECT_EQ(u"7", ini.getString(u"S", u"kept"));
}
