/*
 * Covers the record that describes an image and its skins: its byte layout, its building from a
 * skin file, its checks and its loading. The first tests work on values in memory and compare them
 * with one sample record. The later ones run PreloadRecord::load in a temporary folder with
 * different file managers: from disk it builds the record from the image and skin file, in
 * creation mode it also writes and packs it, and in archive mode it reads the packed one back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/ErrorManager.h"
#include "core/MemoryIniFile.h"
#include "render/PreloadRecord.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"

using testing::HasSubstr;

namespace {

// A skin is left, top, width, height and the two origin adjustments. The second one has a height
// of 0 and a negative adjustment, so both are shown to be legal and to survive the trip through
// bytes.
PreloadRecord sampleRecord() {
  PreloadRecord record;
  record.width = 300;
  record.height = 200;
  record.bHasAlpha = true;
  record.skins = {{0, 0, 31, 200, 0, 0}, {31, 10, 64, 0, -3, 7}};
  return record;
}

TEST(PreloadRecord, BytesAreLaidOutFieldByField) {
  const ByteBuffer bytes = sampleRecord().toBytes();
  // Little-endian 32-bit words: 20 bytes of header and 24 for each skin, 68 here. The width 300 is
  // 44 + 1 * 256, and -3 is stored as FD FF FF FF.
  const std::vector<std::uint8_t> expected = {
      1,  0, 0, 0, 44, 1, 0, 0, 200, 0, 0, 0, 1,   0, 0, 0, 2,    0,    0,    0,  // header
      0,  0, 0, 0, 0,  0, 0, 0, 31,  0, 0, 0, 200, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0,
      31, 0, 0, 0, 10, 0, 0, 0, 64,  0, 0, 0, 0,   0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0};
  EXPECT_EQ(expected, std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.length()));
  EXPECT_EQ(sampleRecord(), PreloadRecord::fromBytes(bytes, u"a.tga.ini.preload"));
}

TEST(PreloadRecord, FirstWordAndPaddingAreNotRead) {
  ByteBuffer bytes = sampleRecord().toBytes();
  bytes.data()[0] = 9;
  // Only byte 12 carries the alpha flag. A reader that took the whole word would see 0xAA00, which
  // is not zero, and report alpha.
  bytes.data()[13] = 0xAA;
  bytes.data()[12] = 0;
  PreloadRecord expected = sampleRecord();
  expected.bHasAlpha = false;
  EXPECT_EQ(expected, PreloadRecord::fromBytes(bytes, u"x"));
}

MemoryIniFile iniOf(const std::string& text) {
  return MemoryIniFile(ByteBuffer(text.data(), static_cast<int>(text.size())));
}

TEST(PreloadRecord, SkinDefinitionFileGivesOneSkinPerSection) {
  // The sections stand in reverse order, yet skin 0 must come first, since they are fetched by
  // number. Skin 0 has no origin adjustments, and these default to 0.
  MemoryIniFile ini = iniOf(
      "[Skin 1]\r\nleft=31\r\ntop=10\r\nwidth=64\r\nheight=0\r\norigin_adjust_x=-3\r\norigin_adjust_y=7\r\n"
      "[Skin 0]\r\nleft=0\r\ntop=0\r\nwidth=31\r\nheight=200\r\n");
  EXPECT_EQ(sampleRecord(), PreloadRecord::fromSkinIni(ini, 300, 200, true));

  EXPECT_EQ(PreloadRecord::wholeImage(8, 4, false).skins.size(), 1u);
  EXPECT_EQ((PreloadRecord::Skin{0, 0, 8, 4, 0, 0}), PreloadRecord::wholeImage(8, 4, false).skins[0]);
}

TEST(PreloadRecord, SectionsAreCountedWhateverTheirNames) {
  // Two sections, "Skin 0" and "Skin 2": skin 1 is asked for and has no "left".
  MemoryIniFile gap = iniOf("[Skin 0]\nleft=0\ntop=0\nwidth=1\nheight=1\n[Skin 2]\nleft=0\ntop=0\nwidth=1\nheight=1\n");
  try {
    PreloadRecord::fromSkinIni(gap, 4, 4, false);
    FAIL() << "a gap in the skin numbers was read";
  } catch (const FatalError& e) {
    EXPECT_EQ("Key 'left' could not be found in section 'Skin 1'.", std::string(e.what()));
  }
  // The single section counts as one skin, so "Skin 0" is asked for and not found. An empty file
  // has no sections and gives a record without skins.
  MemoryIniFile named = iniOf("[anything]\nleft=1\ntop=2\nwidth=3\nheight=4\n");
  EXPECT_THROW(PreloadRecord::fromSkinIni(named, 4, 4, false), FatalError);
  MemoryIniFile empty = iniOf("");
  EXPECT_TRUE(PreloadRecord::fromSkinIni(empty, 4, 4, false).skins.empty());
}

TEST(PreloadRecord, DamagedRecordsAreRefused) {
  const ByteBuffer good = sampleRecord().toBytes();
  auto withWord = [&](int at, std::int32_t value) {
    ByteBuffer bytes = good;
    // Writes the value lowest byte first, matching the record's layout. Offset 16 is the skin
    // count and offset 4 the width.
    for (int i = 0; i < 4; ++i)
      bytes.data()[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
  };
  // A count of 3 needs 20 + 72 = 92 bytes where there are 68. For 0x7FFFFFFF, the product with 24
  // wraps to -24 in 32 bits, so a length check done that way would let it through.
  const struct {
    const char* what;
    ByteBuffer bytes;
  } cases[] = {
      {"empty", ByteBuffer()},
      {"header cut", ByteBuffer(good.data(), 19)},
      {"last skin cut", ByteBuffer(good.data(), good.length() - 1)},
      {"count too high", withWord(16, 3)},
      {"count negative", withWord(16, -1)},
      {"count huge", withWord(16, 0x7FFFFFFF)},
      {"negative width", withWord(4, -5)},
  };
  for (const auto& c : cases) {
    try {
      PreloadRecord::fromBytes(c.bytes, u"ship.tga.ini.preload");
      ADD_FAILURE() << c.what << " was read";
    } catch (const FatalError& e) {
      EXPECT_EQ("Preload record 'ship.tga.ini.preload' is damaged.", std::string(e.what())) << c.what;
    }
  }
}

TEST(PreloadRecord, SkinsMustLieInsideTheImage) {
  EXPECT_NO_THROW(sampleRecord().checkSkins(u"a.tga"));
  EXPECT_NO_THROW(PreloadRecord::wholeImage(300, 200, false).checkSkins(u"a.tga"));
  // Edges may touch the image's border but not cross it: 290 + 11 = 301 is one too many for the
  // width of 300, and 201 for the height of 200. In the last entry, left + width overflows 32 bits
  // to a negative number, which would look small enough.
  const PreloadRecord::Skin bad[] = {
      {-1, 0, 10, 10, 0, 0},  {0, -1, 10, 10, 0, 0}, {0, 0, -1, 10, 0, 0},        {0, 0, 10, -1, 0, 0},
      {290, 0, 11, 10, 0, 0}, {0, 0, 10, 201, 0, 0}, {0x7FFFFFFF, 0, 2, 0, 0, 0},
  };
  for (const auto& skin : bad) {
    PreloadRecord record = sampleRecord();
    // Added after the sample's two good skins, so the message must name index 2.
    record.skins.push_back(skin);
    try {
      record.checkSkins(u"a.tga");
      ADD_FAILURE() << "skin at " << skin.left << ", " << skin.top << " passed";
    } catch (const FatalError& e) {
      EXPECT_THAT(e.what(), HasSubstr("Skin 2 of 'a.tga'"));
    }
  }
}

}  // namespace

// ---- loading through the file manager ---------------------------------------------------------

namespace loading {

using namespace testsupport;

const std::string kSkinIni =
    "[Skin 0]\nleft=0\ntop=0\nwidth=31\nheight=200\n"
    "[Skin 1]\nleft=31\ntop=10\nwidth=64\nheight=0\norigin_adjust_x=-3\norigin_adjust_y=7\n";

// Gives each test a folder with one image that has a skin file and one that has none. The current
// directory moves there, which makes the relative "gfx/..." paths work; that member is initialised
// from the folder's path and so must be declared after it.
class PreloadLoading : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(folder.path() / "gfx/sheet.tga", imagetest::makeTga(300, 200, std::vector<std::uint32_t>(300 * 200)));
    writeFile(folder.path() / "gfx/sheet.tga.ini", kSkinIni);
    writeFile(folder.path() / "gfx/plain.bmp", imagetest::makeBmp(5, 3, std::vector<std::uint32_t>(15)));
  }
  TempFolder folder;
  ScopedCurrentDirectory inFolder{folder.path()};
};

TEST_F(PreloadLoading, FromDiskTheRecordIsBuiltFromTheImageAndItsSkinFile) {
  InstalledFileManager files(false, false);
  EXPECT_EQ(sampleRecord(), PreloadRecord::load(u"gfx/sheet.tga"));
  // Without a skin file beside it, the image gets a single skin covering its full 5 x 3 area.
  EXPECT_EQ(PreloadRecord::wholeImage(5, 3, false), PreloadRecord::load(u"gfx/plain.bmp"));
  EXPECT_FALSE(std::filesystem::exists("gfx/sheet.tga.ini.preload"));

  // Archives in use but bReadFromDisk set: the disk all the same.
  InstalledFileManager reading(false, true);
  reading->bReadFromDisk = true;
  EXPECT_EQ(sampleRecord(), PreloadRecord::load(u"gfx/sheet.tga"));
  // Loading must leave the caller's setting as it found it.
  EXPECT_TRUE(reading->bReadFromDisk);
}

TEST_F(PreloadLoading, SkinsOutsideTheImageStopLoading) {
  // Replaces the good skin file from the setup; 290 + 11 = 301 passes the image's width of 300 by
  // one.
  writeFile(folder.path() / "gfx/sheet.tga.ini", "[Skin 0]\nleft=290\ntop=0\nwidth=11\nheight=1\n");
  InstalledFileManager files(false, false);
  try {
    PreloadRecord::load(u"gfx/sheet.tga");
    FAIL() << "a skin outside its image was loaded";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Skin 0 of 'gfx/sheet.tga'"));
  }
}

TEST_F(PreloadLoading, CreationModeWritesTheRecordBesideTheImageAndPacksIt) {
  std::filesystem::create_directories("wad/win");
  {
    InstalledFileManager creator(true, false);
    creator->useWad(u"main.dat");
    EXPECT_EQ(sampleRecord(), PreloadRecord::load(u"gfx/sheet.tga"));
    // The creator is ended before the archive it was filling is opened for reading below.
    creator.destroy();
  }
  const ByteBuffer expected = sampleRecord().toBytes();
  EXPECT_EQ(Bytes(expected.data(), expected.data() + expected.length()), readFile("gfx/sheet.tga.ini.preload"));

  // In archive mode only the record is read: the image itself need not be there.
  std::filesystem::remove("gfx/sheet.tga");
  std::filesystem::remove("gfx/sheet.tga.ini");
  InstalledFileManager reader;
  reader->useWad(u"wad/win/main.dat");
  EXPECT_EQ(sampleRecord(), PreloadRecord::load(u"gfx/sheet.tga"));
  // The BMP is still on disk, so this also shows that archive mode doesn't fall back to building a
  // record from the image.
  EXPECT_THROW(PreloadRecord::load(u"gfx/plain.bmp"), FatalError);  // no record packed for it
}

}  // namespace loading
