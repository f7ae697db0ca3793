// The built asset archives against the asset list: every row's file in its archive under its
// exact name, a preload record beside every image that matches the image and the row's skin
// needs, the image rules the texture loader and the renderer rely on, sounds that decode (loops to
// their exact length), and nothing in an archive that the list does not name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/AssetList.h"
#include "core/CodePageTable.h"
#include "core/CoreServices.h"
#include "core/LittleEndian.h"
#include "core/PlatformUtils.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "enemy/boss/BossYolkA.h"
#include "enemy/boss/YolkRaygun.h"
#include "generated/TextKey.h"
#include "language/Language.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "platform/VorbisDecoder.h"
#include "render/MemoryImageFile.h"
#include "render/PreloadRecord.h"
#include "session/GameController.h"
#include "session/HudContext.h"
#include "support/Contrast.h"
#include "support/FileTestSupport.h"
#include "synth/Song.h"
#include "synth/SoundMeasure.h"
#include "synth/SoundRecipe.h"

namespace {

using namespace testsupport;

// Groups whose art and sound are made for real: a placeholder row there is an error. Each art
// issue adds its group when it replaces the last placeholder of it.
const std::set<std::string> STRICT_GROUPS = {"effects", "enemies", "fonts", "frontend", "ships", "sounds", "music"};

const std::filesystem::path LIST_FOLDER = std::filesystem::path(TEST_SOURCE_DIR) / ".." / "assets" / "list";

AssetList loadList() {
  AssetList list;
  std::string error;
  EXPECT_TRUE(list.loadFolder(LIST_FOLDER, error)) << error;
  return list;
}

std::vector<std::uint8_t> entryBytes(const std::string& name) {
  SourceData data(0, fromUtf8(name));
  return std::vector<std::uint8_t>(data.data.data(), data.data.data() + data.data.length());
}

// The number of colour components a baseline or progressive JPEG declares in its frame header;
// -1 when there is none.
int jpegComponents(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = 2;
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const std::uint8_t marker = bytes[at + 1];
    const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && at + 10 <= bytes.size()) return bytes[at + 9];
    at += 2 + length;
  }
  return -1;
}

// Checks one image row's file, record and rules; problems are test failures naming the row.
void checkImage(const AssetRow& row, const std::string& path, int scale) {
  SCOPED_TRACE(row.where() + " " + path);
  const std::vector<std::uint8_t> bytes = entryBytes(path);
  ASSERT_GE(bytes.size(), 18u);
  int width = 0, height = 0;
  if (row.isJpeg()) {
    EXPECT_EQ(3, jpegComponents(bytes)) << "a JPEG has three components";
  } else {
    EXPECT_EQ(0, bytes[0]) << "TGA ID length";
    EXPECT_EQ(0, bytes[1]) << "TGA colour map type";
    EXPECT_EQ(2, bytes[2]) << "TGA image type (uncompressed true colour)";
    EXPECT_EQ(32, bytes[16]) << "TGA bits per pixel";
    EXPECT_EQ(0x08, bytes[17]) << "TGA descriptor (8 alpha bits, rows from the bottom)";
    width = bytes[12] | bytes[13] << 8;
    height = bytes[14] | bytes[15] << 8;
    EXPECT_EQ(18u + 4u * width * height, bytes.size()) << "TGA pixel data";
  }

  const UString recordName = PreloadRecord::recordName(fromUtf8(path));
  ASSERT_TRUE(coreServices().fileManager->existsInWad(recordName)) << "no preload record";
  const std::vector<std::uint8_t> recordBytes = entryBytes(toUtf8(recordName));
  const PreloadRecord record =
      PreloadRecord::fromBytes(recordBytes.data(), static_cast<int>(recordBytes.size()), recordName);
  if (!row.isJpeg()) {
    EXPECT_EQ(width, record.width);
    EXPECT_EQ(height, record.height);
  }
  EXPECT_GE(static_cast<int>(record.skins.size()), row.skins) << "skins the code uses";
  for (const PreloadRecord::Skin& skin : record.skins) {
    EXPECT_TRUE(skin.left >= 0 && skin.top >= 0 && skin.width > 0 && skin.height > 0 &&
                skin.left + skin.width <= record.width && skin.top + skin.height <= record.height)
        << "a skin outside the image";
  }
  const int limit = (row.kind == AssetRow::Kind::FONTPAGE ? 2 : 1) * AssetList::ATLAS_SIDE * scale;
  if (record.skins.size() > 1) {
    EXPECT_LE(record.width, limit) << "a texture with several skins fits " << limit;
    EXPECT_LE(record.height, limit) << "a texture with several skins fits " << limit;
  }
  if (row.layout == AssetRow::Layout::STRIP) {
    EXPECT_EQ(AssetList::STRIP_WIDTH * scale, record.width) << "a strip's width";
    for (const PreloadRecord::Skin& skin : record.skins)
      EXPECT_TRUE(skin.left == 0 && skin.width == record.width) << "a strip's skin spans its width";
  }
}

void checkSound(const AssetRow& row) {
  SCOPED_TRACE(row.where() + " " + row.path);
  const std::vector<std::uint8_t> bytes = entryBytes(row.path);
  platform::VorbisDecoder decoder(bytes.data(), bytes.size());
  ASSERT_TRUE(decoder.isOpen()) << "not an OGG Vorbis file";
  std::vector<float> samples;
  ASSERT_TRUE(decoder.readAll(samples, std::int64_t{1} << 26));
  const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / decoder.getChannels();
  EXPECT_EQ(frames, decoder.getTotalFrames());
  if (row.loops()) {
    EXPECT_EQ(row.loopFrames(decoder.getRate()), frames) << "a loop's length";
  }
}

void checkData(const AssetRow& row) {
  SCOPED_TRACE(row.where() + " " + row.path);
  const std::vector<std::uint8_t> bytes = entryBytes(row.path);
  if (!row.path.ends_with(".codepointLUT.bin")) return;
  ASSERT_GE(bytes.size(), 8u);
  const std::int32_t entries = readInt32LE(bytes.data() + 4);
  EXPECT_GE(entries, 256) << "a code-point table covers the 8-bit symbols";
  EXPECT_GE(static_cast<std::int64_t>(bytes.size()), 8 + 4 * std::int64_t{entries});
}

class AssetLint : public testing::TestWithParam<int> {};

TEST_P(AssetLint, BuiltArchivesHoldExactlyTheListedAssets) {
  const int scale = GetParam();
  const AssetList list = loadList();
  for (const std::string& archive : AssetList::archiveKeys()) {
    SCOPED_TRACE(archive);
    const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(archive, scale));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
    InstalledFileManager files;
    files->useWad(path);

    std::set<UString> expected;
    for (const AssetRow& row : list.getRows()) {
      if (row.archive != archive) continue;
      const UString name = fromUtf8(row.path);
      expected.insert(name);
      if (!files->existsInWad(name)) {
        ADD_FAILURE() << row.where() << ": " << row.path << " is missing";
        continue;
      }
      if (row.isImage()) {
        // A series goes on while its next page is there.
        for (int page = 1; page == 1 || (row.bSeries && files->existsInWad(fromUtf8(row.pagePath(page)))); ++page) {
          const std::string path = page == 1 ? row.path : row.pagePath(page);
          expected.insert(fromUtf8(path));
          expected.insert(PreloadRecord::recordName(fromUtf8(path)));
          expected.insert(PreloadRecord::skinIniName(fromUtf8(path)));
          checkImage(row, path, scale);
        }
      } else if (row.isAudio()) {
        checkSound(row);
      } else {
        checkData(row);
      }
    }
    for (const auto& [name, entry] : files->getEntries())
      if (name != path) {
        EXPECT_TRUE(expected.count(name)) << toUtf8(name) << " is not in the asset list";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, AssetLint,
                         testing::ValuesIn(ASSETS_HQ2X ? std::vector<int>{1, 2} : std::vector<int>{1}),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "Hq2x" : "Normal"; });

// The decoded pixels (0xAARRGGBB, top row first) and the skins of a built image.
struct BuiltImage {
  std::unique_ptr<MemoryImageFile> image;
  PreloadRecord record;
  std::uint32_t at(int x, int y) const { return image->getPixels()[static_cast<std::size_t>(y) * image->width + x]; }
};

BuiltImage loadBuilt(const std::string& path) {
  const std::vector<std::uint8_t> bytes = entryBytes(path);
  const UString recordName = PreloadRecord::recordName(fromUtf8(path));
  const std::vector<std::uint8_t> recordBytes = entryBytes(toUtf8(recordName));
  BuiltImage built{std::make_unique<MemoryImageFile>(0, fromUtf8(path), bytes.data(), static_cast<int>(bytes.size())),
                   PreloadRecord::fromBytes(recordBytes.data(), static_cast<int>(recordBytes.size()), recordName)};
  return built;
}

// The font archives against what the font loader and the fonts rely on, per code page and font:
// page 1 of every font in every code page (so the fallback to the 1252 pages never runs), pages
// that fit the code page's table, one glyph per code point, extra glyphs no taller than the main
// ones, the accents and the dotless i of the 1252 composites, cells the font cache can hold, and
// the capitals and lower-case letters on the rows the fonts are set up with.
class FontLint : public testing::TestWithParam<int> {
 protected:
  struct Font {
    std::string fileName;
    int capTop;
    int lowercaseTop;
    bool bCached;
    bool bOutline;
  };
  // The loader's settings of the five fonts.
  static const std::vector<Font>& fonts() {
    static const std::vector<Font> table = {{"font-tiny", 0, 0, true, false},
                                            {"font-small", 2, 4, true, false},
                                            {"font-small-outline", 3, 5, true, true},
                                            {"font-medium", 3, 5, true, false},
                                            {"font-large", 5, 11, false, false}};
    return table;
  }

  // One glyph: its page and its skin there.
  struct Glyph {
    const BuiltImage* page = nullptr;
    PreloadRecord::Skin skin;
    // The pixel's ink: for the outlined font, only its white letter counts, not the black edge.
    bool inked(int x, int y, bool bLetterOnly) const {
      const std::uint32_t p = page->at(skin.left + x, skin.top + y);
      return (p >> 24) >= 128 && (!bLetterOnly || (p & 0xFF) >= 128);
    }
    // The first row with ink, in image pixels; -1 for none.
    int firstInkedRow(bool bLetterOnly) const {
      for (int y = 0; y < skin.height; ++y)
        for (int x = 0; x < skin.width; ++x)
          if (inked(x, y, bLetterOnly)) return y;
      return -1;
    }
    bool hasInk() const { return firstInkedRow(false) >= 0; }
  };

  // The glyphs of a font's pages in a code page, by symbol index from first (pages "<prefix>1.tga"
  // and on); the pages stay in `pages`.
  std::map<int, Glyph> loadSeries(const std::string& prefix, int first,
                                  std::vector<std::unique_ptr<BuiltImage>>& pages) {
    std::map<int, Glyph> glyphs;
    int symbol = first;
    for (int n = 1; coreServices().fileManager->existsInWad(fromUtf8(prefix + std::to_string(n) + ".tga")); ++n) {
      pages.push_back(std::make_unique<BuiltImage>(loadBuilt(prefix + std::to_string(n) + ".tga")));
      for (const PreloadRecord::Skin& skin : pages.back()->record.skins) glyphs[symbol++] = {pages.back().get(), skin};
    }
    return glyphs;
  }

  // Every character of the program's texts, by the code page of the language row it is in.
  static const std::map<std::string, std::set<char16_t>>& textCharacters() {
    static const std::map<std::string, std::set<char16_t>> characters = [] {
      UString mask;
      Language::InputNames inputNames;
      const Language table(mask, inputNames, &Language::fillCompiledIn);
      std::map<std::string, std::set<char16_t>> found;
      for (int language = 0; language < TextTable::LANGUAGECOUNT; ++language) {
        std::set<char16_t>& set = found[toUtf8(UString(table.texts[language][LANGUAGECODEPAGE]))];
        for (int key = 0; key < TextTable::STRINGCOUNT; ++key)
          for (const char16_t* c = table.texts[language][key]; *c; ++c) set.insert(*c);
      }
      return found;
    }();
    return characters;
  }
};

TEST_P(FontLint, FontPagesMeetTheFontsRules) {
  const int scale = GetParam();
  for (const std::string codePage : {"1252", "1250", "Japanese", "Korean"}) {
    SCOPED_TRACE(codePage);
    const UString wad = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(codePage, scale));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(wad))) << toUtf8(wad) << " is not built (the assets target)";
    InstalledFileManager files;
    files->useWad(wad);
    const std::string folder = "gfx/font/" + codePage + "/";
    std::vector<std::uint16_t> table;
    if (const CodePageTable::Table* builtIn = CodePageTable::findBuiltIn(codePage)) {
      table.assign(builtIn->begin(), builtIn->end());
    } else {
      const std::string path = folder + codePage + ".codepointLUT.bin";
      ASSERT_TRUE(files->existsInWad(fromUtf8(path))) << path;
      const std::vector<std::uint8_t> bytes = entryBytes(path);
      std::string problem;
      ASSERT_TRUE(CodePageTable::readFile(bytes.data(), bytes.size(), table, problem)) << problem;
    }
    const int entries = static_cast<int>(table.size());

    for (const Font& font : fonts()) {
      SCOPED_TRACE(font.fileName);
      const bool bTiny = font.fileName == "font-tiny";
      std::vector<std::unique_ptr<BuiltImage>> pages;
      const std::map<int, Glyph> main = loadSeries(folder + font.fileName + "-", bTiny ? 0x21 : 0, pages);
      const std::map<int, Glyph> extra = loadSeries(folder + "extra-" + font.fileName + "-", 256, pages);
      ASSERT_FALSE(main.empty()) << "no page 1";
      ASSERT_LE(main.rbegin()->first, 255) << "more symbols than a byte holds on the main pages";
      if (!extra.empty()) {
        EXPECT_FALSE(bTiny) << "the tiny font reads no extra page";
        EXPECT_LT(extra.rbegin()->first, entries) << "extra glyphs past the code-point table";
      }

      // One glyph per code point, and the heights the loader checks (in raw pixels).
      std::map<std::uint16_t, int> owner;
      int tallest = 0;
      for (const auto* glyphs : {&main, &extra})
        for (const auto& [symbol, glyph] : *glyphs) {
          if (symbol == 0x20 || symbol >= entries) continue;
          const auto [other, bNew] = owner.emplace(table[static_cast<std::size_t>(symbol)], symbol);
          EXPECT_TRUE(bNew) << "symbols " << other->first << " and " << symbol << " are both U+" << std::hex
                            << table[static_cast<std::size_t>(symbol)] << std::dec;
          const int height = glyph.skin.height / scale;
          if (symbol < 256)
            tallest = std::max(tallest, height);
          else
            EXPECT_LE(height, tallest) << "extra symbol " << symbol << " is taller than the main glyphs";
          EXPECT_LT(glyph.skin.width / scale, 254) << "symbol " << symbol << ": an advance the cache cannot hold";
        }
      // Every character the texts of the code page's languages show has a glyph (in 1252 the
      // precomposed letters too, though the composites draw them from their base and accent).
      if (!bTiny) {
        std::string missing;
        for (const char16_t c : textCharacters().at(codePage))
          if (c != u' ' && !owner.count(c)) {
            char name[8];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            missing += std::string(" ") + name;
          }
        EXPECT_TRUE(missing.empty()) << "characters of the texts without a glyph:" << missing;
      }
      if (font.bCached) {
        EXPECT_LE(scale * tallest + 1, 256 * scale) << "the font cache's strips hold the font's height";
      }

      // Capitals and lower-case letters start on the font's rows.
      const auto rowOf = [&](char16_t c) {
        const auto found = std::find_if(main.begin(), main.end(), [&](const auto& entry) {
          return entry.first != 0x20 && table[static_cast<std::size_t>(entry.first)] == c;
        });
        return found == main.end() ? -2 : found->second.firstInkedRow(font.bOutline) / scale;
      };
      EXPECT_EQ(font.capTop, rowOf(u'H')) << "the capitals' row";
      EXPECT_EQ(font.lowercaseTop, rowOf(u'x')) << "the lower-case letters' row";

      if (codePage == "1252" && !bTiny) {
        // The accents of the composites, cropped to their ink (the edge of the outlined font's
        // marks is their ink too), the cedilla a cell from the top, and the dotless i.
        for (const int symbol : {0x60, 0xB4, 0x88, 0x98, 0xA8, 0xB0, 0xB8, 0x7F}) {
          SCOPED_TRACE(symbol);
          ASSERT_TRUE(main.count(symbol));
          const Glyph& glyph = main.at(symbol);
          EXPECT_TRUE(glyph.hasInk());
          if (symbol == 0xB8 || symbol == 0x7F) continue;
          const int last = glyph.skin.height - 1, right = glyph.skin.width - 1;
          bool bTop = false, bBottom = false, bLeft = false, bRight = false;
          for (int x = 0; x < glyph.skin.width; ++x) {
            bTop |= (glyph.page->at(glyph.skin.left + x, glyph.skin.top) >> 24) != 0;
            bBottom |= (glyph.page->at(glyph.skin.left + x, glyph.skin.top + last) >> 24) != 0;
          }
          for (int y = 0; y < glyph.skin.height; ++y) {
            bLeft |= (glyph.page->at(glyph.skin.left, glyph.skin.top + y) >> 24) != 0;
            bRight |= (glyph.page->at(glyph.skin.left + right, glyph.skin.top + y) >> 24) != 0;
          }
          EXPECT_TRUE(bTop && bBottom && bLeft && bRight) << "a mark cropped to its ink";
        }
      }
    }
  }
}

// The small fonts' Japanese and Korean characters stand beside bold latin letters: their upright
// strokes are about as wide as the latin letters' stems (two thirds at least, as the lighter
// design of the face allows), not thin grey lines. A stroke's width is the
// length of a run of strong ink along a row; the median over all runs of the glyphs of each kind is
// the stems' width, since the upright strokes cross the most rows.
TEST_P(FontLint, SmallCjkStrokesAreNearlyAsBoldAsTheLatinStems) {
  const int scale = GetParam();
  for (const std::string codePage : {"Japanese", "Korean"}) {
    const UString wad = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(codePage, scale));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(wad))) << toUtf8(wad) << " is not built (the assets target)";
    InstalledFileManager files;
    files->useWad(wad);
    const std::vector<std::uint8_t> bytes = entryBytes("gfx/font/" + codePage + "/" + codePage + ".codepointLUT.bin");
    std::vector<std::uint16_t> table;
    std::string problem;
    ASSERT_TRUE(CodePageTable::readFile(bytes.data(), bytes.size(), table, problem)) << problem;
    for (const std::string font : {"font-small", "font-medium"}) {
      SCOPED_TRACE(codePage + " " + font);
      std::vector<std::unique_ptr<BuiltImage>> pages;
      const std::string folder = "gfx/font/" + codePage + "/";
      const std::map<int, Glyph> main = loadSeries(folder + font + "-", 0, pages);
      const std::map<int, Glyph> extra = loadSeries(folder + "extra-" + font + "-", 256, pages);
      const auto addRuns = [](const Glyph& glyph, std::vector<int>& runs) {
        for (int y = 0; y < glyph.skin.height; ++y) {
          int run = 0;
          for (int x = 0; x <= glyph.skin.width; ++x) {
            if (x < glyph.skin.width && glyph.inked(x, y, false)) {
              ++run;
            } else if (run > 0) {
              runs.push_back(run);
              run = 0;
            }
          }
        }
      };
      const auto median = [](std::vector<int> values) {
        if (values.empty()) return 0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
      };
      std::vector<int> latin, cjk;
      for (const auto& [symbol, glyph] : main)
        if (std::isalpha(symbol)) addRuns(glyph, latin);
      for (const auto& [symbol, glyph] : extra)
        if (symbol < static_cast<int>(table.size()) && table[static_cast<std::size_t>(symbol)] >= 0x2E80)
          addRuns(glyph, cjk);
      ASSERT_FALSE(latin.empty());
      ASSERT_GT(cjk.size(), 1000u);
      EXPECT_GE(3 * median(cjk), 2 * median(latin))
          << "the strokes' width in pixels: latin " << median(latin) << ", CJK " << median(cjk);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, FontLint,
                         testing::ValuesIn(ASSETS_HQ2X ? std::vector<int>{1, 2} : std::vector<int>{1}),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "Hq2x" : "Normal"; });

// The art the code draws in particular ways, checked in the built main and language archives.
class ArtLint : public testing::TestWithParam<int> {
 protected:
  // The image of an archive of the scale under test, decoded.
  BuiltImage load(const std::string& archive, const std::string& path) {
    const UString wad = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(archive, GetParam()));
    if (!std::filesystem::exists(toUtf8(wad))) {
      ADD_FAILURE() << toUtf8(wad) << " is not built (the assets target)";
      return {};
    }
    InstalledFileManager files;
    files->useWad(wad);
    return loadBuilt(path);
  }
};

// Nine-patch frames: every skin is larger than the borders the code stretches it with (in art
// units), and the item frames keep a height that fits rows 50 apart.
TEST_P(ArtLint, NinePatchFramesAreLargerThanTheirBorders) {
  const int scale = GetParam();
  struct Frame {
    std::string path;
    std::vector<int> skins;
    int left, top, right, bottom;
  };
  const std::vector<Frame> frames = {
      {"pellavin-edition/gfx/gui/game/editbox.tga", {0, 1}, 25, 0, 0, 25},
      {"pellavin-edition/gfx/gui/game/button.tga", {0, 1}, 25, 0, 0, 25},
      {"pellavin-edition/gfx/gui/game/button.tga", {0, 1, 2}, 25, 20, 20, 25},
      {"pellavin-edition/gfx/gui/game/speechbubble.tga", {0, 1}, 25, 15, 25, 15},
  };
  for (const Frame& frame : frames) {
    const BuiltImage built = load("main", frame.path);
    ASSERT_TRUE(built.image);
    for (int index : frame.skins) {
      SCOPED_TRACE(frame.path + " skin " + std::to_string(index));
      ASSERT_LT(index, static_cast<int>(built.record.skins.size()));
      const PreloadRecord::Skin& skin = built.record.skins[index];
      EXPECT_GT(skin.width, (frame.left + frame.right) * scale);
      EXPECT_GT(skin.height, (frame.top + frame.bottom) * scale);
      if (frame.top == 0) {
        EXPECT_GE(skin.height, 40 * scale) << "an item frame's height";
        EXPECT_LE(skin.height, 48 * scale) << "an item frame's height";
      }
    }
  }
}

// The starfield's tile repeats three times across the screen, so whatever in it stands out (a
// cluster of stars or a gap, a bright star with rays, a cloud) marks the repeat as a grid: the
// stars' light is spread evenly over the tile, and the haze behind them is nearly flat.
TEST_P(ArtLint, StarfieldTileHasNoLandmarks) {
  const BuiltImage built = load("main", "gfx/starfield.jpg");
  ASSERT_TRUE(built.image);
  ASSERT_FALSE(built.record.skins.empty());
  const int side = built.record.skins[0].width;
  const auto light = [&](int x, int y) {
    const std::uint32_t p = built.at(x, y);
    return static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
  };
  // The tile in blocks × blocks squares: each square's pixels, and the haze, what most of them show.
  const auto squares = [&](int blocks) {
    std::vector<std::pair<std::vector<int>, int>> found;
    const int block = side / blocks;
    for (int by = 0; by < blocks; ++by)
      for (int bx = 0; bx < blocks; ++bx) {
        std::vector<int> values;
        for (int y = by * block; y < (by + 1) * block; ++y)
          for (int x = bx * block; x < (bx + 1) * block; ++x) values.push_back(light(x, y));
        std::vector<int> sorted = values;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        found.emplace_back(std::move(values), sorted[sorted.size() / 2]);
      }
    return found;
  };
  // Clouds of a fraction of the tile show as hazes that differ between eighths of it.
  int darkest = 255, brightest = 0;
  for (const auto& [values, haze] : squares(8)) {
    darkest = std::min(darkest, haze);
    brightest = std::max(brightest, haze);
  }
  EXPECT_LE(brightest - darkest, 6) << "clouds in the haze";
  // The stars' light, what rises above the haze, in quarters of the tile.
  std::vector<double> stars;
  for (const auto& [values, haze] : squares(4)) {
    double sum = 0;
    for (const int value : values) sum += std::max(0, value - haze - 16);
    stars.push_back(sum);
  }
  const double mean = std::accumulate(stars.begin(), stars.end(), 0.0) / static_cast<double>(stars.size());
  EXPECT_LE(*std::max_element(stars.begin(), stars.end()), 1.6 * mean) << "a square much brighter than the rest";
  EXPECT_GE(*std::min_element(stars.begin(), stars.end()), 0.5 * mean) << "a square much darker than the rest";
}

// The starfield tiles repeat edge to edge: the step across a wrapped edge is no larger than the
// average step between interior neighbours. The tiles are JPEG, whose 8-pixel blocks are coded
// apart, and the wrapped edge always falls between two blocks: it is measured against interior
// neighbours that also straddle a block border, so a seam in the art shows and the format's
// blocking does not.
TEST_P(ArtLint, StarfieldTilesAreSeamless) {
  for (const std::string path : {"gfx/starfield.jpg", "gfx/starfield-hyperspace.jpg"}) {
    SCOPED_TRACE(path);
    const BuiltImage built = load("main", path);
    ASSERT_TRUE(built.image);
    // The tile is skin 0; the image around it may be larger (a power of two).
    ASSERT_FALSE(built.record.skins.empty());
    const PreloadRecord::Skin& skin = built.record.skins[0];
    ASSERT_TRUE(skin.left == 0 && skin.top == 0 && skin.width <= built.image->width &&
                skin.height <= built.image->height);
    const int w = skin.width, h = skin.height;
    EXPECT_EQ(254 * GetParam(), w);
    EXPECT_EQ(w, h);
    auto step = [&](std::uint32_t a, std::uint32_t b) {
      int sum = 0;
      for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
      return sum;
    };
    double interior = 0;
    int count = 0;
    for (int border = 8; border < w; border += 8)
      for (int i = 0; i < h; ++i) {
        interior +=
            step(built.at(border - 1, i), built.at(border, i)) + step(built.at(i, border - 1), built.at(i, border));
        count += 2;
      }
    interior /= count;
    double acrossX = 0, acrossY = 0;
    for (int y = 0; y < h; ++y) acrossX += step(built.at(w - 1, y), built.at(0, y));
    for (int x = 0; x < w; ++x) acrossY += step(built.at(x, h - 1), built.at(x, 0));
    EXPECT_GT(interior, 0.0) << "an empty tile";
    EXPECT_LE(acrossX / h, interior) << "a seam between the tile's left and right edges";
    EXPECT_LE(acrossY / w, interior) << "a seam between the tile's top and bottom edges";
  }
}

// Pictures found by index: every skin shows something, and the flags and medals keep a clear
// edge inside their cells so no neighbour bleeds in when they are scaled.
TEST_P(ArtLint, IndexedPicturesAreDrawnInsideTheirSkins) {
  struct Pictures {
    std::string archive, path;
    int count;
    bool bClearEdge;
  };
  for (const Pictures& pictures :
       {Pictures{"language", "gfx/system/languageflags.tga", 15, true}, Pictures{"main", "gfx/medals.tga", 13, true},
        Pictures{"main", "pellavin-edition/gfx/logo.tga", 6, false},
        Pictures{"main", "pellavin-edition/gfx/logo-holiday.tga", 2, false}}) {
    const BuiltImage built = load(pictures.archive, pictures.path);
    ASSERT_TRUE(built.image);
    ASSERT_GE(static_cast<int>(built.record.skins.size()), pictures.count) << pictures.path;
    for (int i = 0; i < pictures.count; ++i) {
      SCOPED_TRACE(pictures.path + " skin " + std::to_string(i));
      const PreloadRecord::Skin& skin = built.record.skins[i];
      ASSERT_TRUE(skin.left >= 0 && skin.top >= 0 && skin.left + skin.width <= built.image->width &&
                  skin.top + skin.height <= built.image->height);
      int solid = 0, edge = 0;
      for (int y = skin.top; y < skin.top + skin.height; ++y)
        for (int x = skin.left; x < skin.left + skin.width; ++x) {
          const std::uint32_t alpha = built.at(x, y) >> 24;
          if (alpha >= 128) ++solid;
          const bool bEdge =
              x == skin.left || y == skin.top || x + 1 == skin.left + skin.width || y + 1 == skin.top + skin.height;
          if (bEdge && alpha) ++edge;
        }
      EXPECT_GE(solid, skin.width * skin.height / 20) << "nearly empty";
      if (pictures.bClearEdge) {
        EXPECT_EQ(0, edge) << "drawn up to the cell's edge";
      }
    }
  }
}

using contrasttest::contrast;
using contrasttest::luminance;
// A colour as the device's modulation draws it in the colour given: channel by channel, scaled.
std::uint32_t modulated(std::uint32_t argb, std::uint32_t by) {
  std::uint32_t out = argb & 0xff000000u;
  for (const int shift : {16, 8, 0}) out |= (((argb >> shift) & 255u) * ((by >> shift) & 255u) / 255u) << shift;
  return out;
}

// The HUD's heat bar reads on its trough, which the top panel draws opaque behind it, as the weapon
// cools and greyed while it is overheated: every solid pixel of the fill, white or in the HUD's
// overheated colour, stands at 4.5:1 or better from the trough's colour.
TEST_P(ArtLint, TheHeatBarReadsOnItsTroughCoolAndOverheated) {
  const int scale = GetParam();
  const BuiltImage built = load("main", "pellavin-edition/gfx/gui/game/hud.tga");
  ASSERT_TRUE(built.image);
  ASSERT_GE(built.record.skins.size(), 4u);
  // The trough is centred 172 units into the top panel and 14 down.
  const PreloadRecord::Skin& panel = built.record.skins[0];
  const std::uint32_t trough = built.at(panel.left + 172 * scale, panel.top + 14 * scale);
  ASSERT_EQ(0xffu, trough >> 24) << "the trough lets what lies behind it show";
  const PreloadRecord::Skin& fill = built.record.skins[3];
  for (const std::uint32_t colour : {0xffffffffu, HudContext::OVERHEATED_COLOR}) {
    SCOPED_TRACE(testing::Message() << std::hex << "the fill drawn in " << colour);
    double worst = 1e9;
    int solid = 0;
    for (int y = fill.top; y < fill.top + fill.height; ++y)
      for (int x = fill.left; x < fill.left + fill.width; ++x)
        if (const std::uint32_t pixel = built.at(x, y); pixel >> 24 == 255u) {
          ++solid;
          worst = std::min(worst, contrast(luminance(modulated(pixel, colour)), luminance(trough)));
        }
    EXPECT_GE(solid, fill.width * fill.height / 2);
    EXPECT_GE(worst, 4.5);
  }
}

// The rows of a group, in list order.
std::vector<AssetRow> rowsOf(const std::string& group) {
  std::vector<AssetRow> rows;
  const AssetList list = loadList();
  for (const AssetRow& row : list.getRows())
    if (row.group == group) rows.push_back(row);
  return rows;
}

// Strips repeat along u with wrap addressing: the step from a skin's last column to its first is
// no larger than the largest step between neighbouring columns inside it (colour weighted by
// alpha, and alpha), so the join shows no seam.
TEST_P(ArtLint, ShipStripsAreSeamlessAcrossTheWrap) {
  for (const AssetRow& row : rowsOf("ships")) {
    if (row.layout != AssetRow::Layout::STRIP) continue;
    SCOPED_TRACE(row.where() + " " + row.path);
    const BuiltImage built = load(row.archive, row.path);
    ASSERT_TRUE(built.image);
    auto step = [&](int x0, int x1, int y) {
      const std::uint32_t a = built.at(x0, y), b = built.at(x1, y);
      const int alphaA = a >> 24, alphaB = b >> 24;
      int sum = std::abs(alphaA - alphaB);
      for (int shift : {0, 8, 16})
        sum += std::abs(int((a >> shift) & 255) * alphaA - int((b >> shift) & 255) * alphaB) / 255;
      return sum;
    };
    for (const PreloadRecord::Skin& skin : built.record.skins) {
      const int w = skin.width;
      double worstInside = 0, across = 0;
      for (int x = 0; x + 1 < w; ++x) {
        double column = 0;
        for (int y = skin.top; y < skin.top + skin.height; ++y) column += step(skin.left + x, skin.left + x + 1, y);
        worstInside = std::max(worstInside, column);
      }
      for (int y = skin.top; y < skin.top + skin.height; ++y) across += step(skin.left + w - 1, skin.left, y);
      EXPECT_GT(worstInside, 0.0) << "a flat strip shows nothing moving along the beam";
      EXPECT_LE(across, worstInside) << "a seam where the strip wraps (skin at row " << skin.top << ")";
    }
  }
}

// Frame sets are shown in turn in one place: every frame of a resource has one size (a pickup's
// reach follows its frame's bounds), the gift's box and bow have as many frames as each other,
// the player-colour sets have exactly four, and the sizes that set gameplay are those the list
// records (cell=, hitLength=, width=).
TEST_P(ArtLint, ShipFramesKeepTheSizesTheListRecords) {
  const int scale = GetParam();
  std::map<std::string, std::size_t> counts;
  for (const AssetRow& row : rowsOf("ships")) {
    SCOPED_TRACE(row.where() + " " + row.path);
    const BuiltImage built = load(row.archive, row.path);
    ASSERT_TRUE(built.image);
    const std::vector<PreloadRecord::Skin>& skins = built.record.skins;
    ASSERT_FALSE(skins.empty());
    counts[row.names.front()] = skins.size();
    if (row.layout == AssetRow::Layout::FRAMES || row.names.front() == "food") {
      for (const PreloadRecord::Skin& skin : skins) {
        EXPECT_EQ(skins[0].width, skin.width) << "frames of one size";
        EXPECT_EQ(skins[0].height, skin.height) << "frames of one size";
      }
    }
    const auto param = [&](const std::string& key) {
      const auto found = row.params.find(key);
      return found == row.params.end() ? std::string() : found->second;
    };
    if (const std::string cell = param("cell"); !cell.empty()) {
      const std::size_t x = cell.find('x');
      ASSERT_NE(std::string::npos, x) << cell;
      for (const PreloadRecord::Skin& skin : skins) {
        EXPECT_EQ(std::stoi(cell.substr(0, x)) * scale, skin.width) << "the recorded cell=" << cell;
        EXPECT_EQ(std::stoi(cell.substr(x + 1)) * scale, skin.height) << "the recorded cell=" << cell;
      }
    }
    if (const std::string length = param("hitLength"); !length.empty()) {
      const std::size_t ray = row.names.front() == "bulletGatling" ? 1 : 0;
      ASSERT_GT(skins.size(), ray);
      EXPECT_EQ(std::stoi(length) * scale, skins[ray].width) << "the recorded hit length";
    }
    if (row.names.front() == "energyPull2") {
      ASSERT_FALSE(param("width").empty()) << "the spin shield's arc length is recorded";
      EXPECT_EQ(std::stoi(param("width")) * scale, skins[0].width) << "the recorded arc length (bend angle × radius)";
    }
  }
  for (const char* name : {"exhaustSpaceship", "ring"})
    EXPECT_EQ(4u, counts[name]) << name << ": one per player colour";
  EXPECT_EQ(counts["giftbox"], counts["giftbow"]) << "the gift's box and bow frames are shown together";
  EXPECT_GE(counts["spaceship360"], 16u);
  for (const char* name : {"spaceship", "coin", "giftbox", "atom", "fryingPan", "superMissile"})
    EXPECT_GE(counts[name], 2u) << name << " is a frame set";
  EXPECT_EQ(9u, counts["food"]);
}

// The effects' art as the renderer uses it: strips that wrap around rings without a seam, glows
// that fade to nothing before their skin's edge (additive drawing would show a rim), bursts whose
// frames are all one size, and sparks whose streak skins have a width (the streak's length is
// scaled by the speed divided by it).
TEST_P(ArtLint, EffectsWrapFadeAndKeepTheirFrameSizes) {
  const int scale = GetParam();
  for (const std::string path : {"gfx/ring2.tga", "gfx/warningstrip.tga", "gfx/gui/game/dashedline.tga"}) {
    SCOPED_TRACE(path);
    const BuiltImage built = load("main", path);
    ASSERT_TRUE(built.image);
    const PreloadRecord::Skin& skin = built.record.skins.at(0);
    ASSERT_EQ(256 * scale, skin.width);
    ASSERT_EQ(built.image->width, skin.left + skin.width);
    // The step from the last column to the first is no larger than the largest step inside.
    auto step = [&](int xa, int xb) {
      int total = 0;
      for (int y = skin.top; y < skin.top + skin.height; ++y) {
        const std::uint32_t a = built.at(xa, y), b = built.at(xb, y);
        for (int shift : {0, 8, 16, 24}) total += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
      }
      return total;
    };
    int largest = 0;
    for (int x = 1; x < skin.width; ++x) largest = std::max(largest, step(x - 1, x));
    EXPECT_LE(step(skin.width - 1, 0), largest) << "a seam where the strip wraps";
  }

  struct Glow {
    std::string path;
    int count;
  };
  for (const Glow& glow : {Glow{"gfx/circleblur.tga", 5}, Glow{"gfx/glint.tga", 1}, Glow{"gfx/particle-1.tga", 1},
                           Glow{"gfx/flarebig.tga", 1}, Glow{"gfx/flareSmall.tga", 4}}) {
    const BuiltImage built = load("main", glow.path);
    ASSERT_TRUE(built.image);
    ASSERT_GE(static_cast<int>(built.record.skins.size()), glow.count) << glow.path;
    for (int i = 0; i < glow.count; ++i) {
      SCOPED_TRACE(glow.path + " skin " + std::to_string(i));
      const PreloadRecord::Skin& skin = built.record.skins[i];
      int rim = 0, lit = 0;
      for (int y = skin.top; y < skin.top + skin.height; ++y)
        for (int x = skin.left; x < skin.left + skin.width; ++x) {
          const std::uint32_t alpha = built.at(x, y) >> 24;
          const bool bEdge =
              x == skin.left || y == skin.top || x + 1 == skin.left + skin.width || y + 1 == skin.top + skin.height;
          if (bEdge) rim = std::max(rim, static_cast<int>(alpha));
          if (alpha >= 224) ++lit;
        }
      EXPECT_EQ(0, rim) << "a glow with a hard rim";
      EXPECT_GT(lit, 0) << "a glow without a bright centre";
    }
  }

  for (const std::string path : {"gfx/smoke.tga", "gfx/explosion.tga", "gfx/feather_anim.tga", "gfx/eggbreak.tga"}) {
    SCOPED_TRACE(path);
    const BuiltImage built = load("main", path);
    ASSERT_TRUE(built.image);
    ASSERT_GE(built.record.skins.size(), 2u) << "a frame set";
    for (const PreloadRecord::Skin& skin : built.record.skins) {
      EXPECT_EQ(built.record.skins[0].width, skin.width);
      EXPECT_EQ(built.record.skins[0].height, skin.height);
    }
  }

  // Bursts beside crisp ships: the explosion opens with a white-hot core, and while the fire and
  // the smoke are dense their lumps have edges: most of their visible pixels are nearly opaque,
  // not the grey fringe of a blur.
  struct Burst {
    std::string path;
    int denseFrames;
  };
  for (const Burst& burst : {Burst{"gfx/explosion.tga", 8}, Burst{"gfx/smoke.tga", 4}}) {
    SCOPED_TRACE(burst.path);
    const BuiltImage built = load("main", burst.path);
    ASSERT_TRUE(built.image);
    ASSERT_GE(static_cast<int>(built.record.skins.size()), burst.denseFrames);
    for (int f = 0; f < burst.denseFrames; ++f) {
      const PreloadRecord::Skin& skin = built.record.skins[static_cast<std::size_t>(f)];
      int visible = 0, opaque = 0, whiteHot = 0;
      for (int y = skin.top; y < skin.top + skin.height; ++y)
        for (int x = skin.left; x < skin.left + skin.width; ++x) {
          const std::uint32_t p = built.at(x, y);
          visible += (p >> 24) >= 16;
          opaque += (p >> 24) >= 200;
          whiteHot += (p >> 24) >= 240 && ((p >> 16) & 255) >= 240 && ((p >> 8) & 255) >= 240 && (p & 255) >= 200;
        }
      EXPECT_GE(opaque, visible / 2) << "frame " << f << " is a soft blur";
      if (burst.path == "gfx/explosion.tga" && f < 2) {
        EXPECT_GT(whiteHot, 0) << "frame " << f << " has no white-hot core";
      }
    }
  }

  const BuiltImage spark = load("main", "gfx/spark.tga");
  ASSERT_TRUE(spark.image);
  ASSERT_GE(spark.record.skins.size(), 2u);
  for (const PreloadRecord::Skin& skin : spark.record.skins) EXPECT_GT(skin.width, 0) << "a streak without width";
}

// The cutscene props as the scenes place them: every prop clear of its skin's edges (a prop cut
// off, or one that would bleed into its neighbour in the atlas), but the Earth, whose picture is
// the upper half of the globe standing on its bottom edge (the Loader anchors it bottom-middle and
// the scene puts that edge on the screen's); the galaxy's picture black at its borders (no
// rectangle shows around it); the station's building stages showing less scaffolding as it nears
// completion, each overlay and the dish no larger than the body they are drawn over; and the
// space burger's two looks of one size but different.
TEST_P(ArtLint, CutscenePropsStayInsideTheirSkinsAndStagesProgress) {
  const int scale = GetParam();
  const AssetList list = loadList();
  auto opaqueCount = [](const BuiltImage& built, const PreloadRecord::Skin& skin) {
    int count = 0;
    for (int y = skin.top; y < skin.top + skin.height; ++y)
      for (int x = skin.left; x < skin.left + skin.width; ++x) count += (built.at(x, y) >> 24) >= 128;
    return count;
  };
  int props = 0;
  for (const AssetRow& row : list.getRows()) {
    if (row.recipe != "cutscene" || row.isJpeg()) continue;
    ++props;
    const BuiltImage built = load(row.archive, row.path);
    ASSERT_TRUE(built.image) << row.path;
    for (std::size_t i = 0; i < built.record.skins.size(); ++i) {
      SCOPED_TRACE(row.path + " skin " + std::to_string(i));
      const PreloadRecord::Skin& skin = built.record.skins[i];
      int rim = 0;
      for (int y = skin.top; y < skin.top + skin.height; ++y)
        for (int x = skin.left; x < skin.left + skin.width; ++x)
          if (x == skin.left || y == skin.top || x + 1 == skin.left + skin.width || y + 1 == skin.top + skin.height)
            rim = std::max(rim, static_cast<int>(built.at(x, y) >> 24));
      EXPECT_EQ(0, rim) << "a prop touching its skin's edge";
      EXPECT_GT(opaqueCount(built, skin), skin.width * skin.height / 20) << "an empty prop";
    }
  }
  EXPECT_GE(props, 10);

  const BuiltImage earth = load("main", "gfx/earth.tga");
  ASSERT_TRUE(earth.image);
  const PreloadRecord::Skin& globe = earth.record.skins.at(0);
  const int bottom = globe.top + globe.height - 1, middle = globe.left + globe.width / 2;
  EXPECT_EQ(255u, earth.at(middle, bottom) >> 24) << "the globe's centre on the bottom edge";
  EXPECT_EQ(255u, earth.at(middle, globe.top + 16 * scale) >> 24) << "the globe reaches up to the top";
  EXPECT_EQ(0u, earth.at(globe.left, globe.top) >> 24) << "space at the top corners";
  EXPECT_EQ(0u, earth.at(globe.left + globe.width - 1, globe.top) >> 24) << "space at the top corners";

  const BuiltImage galaxy = load("main", "gfx/galaxy.jpg");
  ASSERT_TRUE(galaxy.image);
  int brightest = 0;
  for (int x = 0; x < galaxy.image->width; ++x)
    for (int y : {0, galaxy.image->height - 1})
      for (int shift : {0, 8, 16}) brightest = std::max(brightest, int((galaxy.at(x, y) >> shift) & 255));
  for (int y = 0; y < galaxy.image->height; ++y)
    for (int x : {0, galaxy.image->width - 1})
      for (int shift : {0, 8, 16}) brightest = std::max(brightest, int((galaxy.at(x, y) >> shift) & 255));
  EXPECT_LE(brightest, 12) << "the galaxy's picture has a lit border";

  const BuiltImage station = load("main", "gfx/grennox-intro.tga");
  ASSERT_TRUE(station.image);
  ASSERT_GE(station.record.skins.size(), 6u);
  const PreloadRecord::Skin& body = station.record.skins[0];
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_LE(station.record.skins[i].width, body.width) << "skin " << i;
    EXPECT_LE(station.record.skins[i].height, body.height) << "skin " << i;
  }
  for (int stage = 0; stage < 3; ++stage)
    EXPECT_GT(opaqueCount(station, station.record.skins[2 + stage]),
              opaqueCount(station, station.record.skins[3 + stage]))
        << "stage " << stage + 1 << " shows no less building work than stage " << stage;

  const BuiltImage burger = load("main", "gfx/spaceburger.tga");
  ASSERT_TRUE(burger.image);
  ASSERT_GE(burger.record.skins.size(), 2u);
  const PreloadRecord::Skin& a = burger.record.skins[0];
  const PreloadRecord::Skin& b = burger.record.skins[1];
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) differing += burger.at(a.left + x, a.top + y) != burger.at(b.left + x, b.top + y);
  EXPECT_GT(differing, 50 * scale * scale) << "the burger's two looks are alike";
}

INSTANTIATE_TEST_SUITE_P(Scales, ArtLint, testing::ValuesIn(ASSETS_HQ2X ? std::vector<int>{1, 2} : std::vector<int>{1}),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "Hq2x" : "Normal"; });

// The enemies' art keeps the sizes gameplay is tuned to: every skin of a row has the cell= the
// list records (frame sets are shown in one place, so they are one size), the counts the code
// indexes, the chicken body as wide as its collision circle, each tumbling rock as large as its
// collision circle, the comet tail's origin at its head and its recorded removal margin twice the
// head's width.
TEST_P(ArtLint, EnemyArtKeepsTheSizesTheListRecords) {
  const int scale = GetParam();
  std::map<std::string, std::vector<PreloadRecord::Skin>> skinsOf;
  std::map<std::string, AssetRow> rowOf;
  const AssetList list = loadList();
  for (const AssetRow& row : list.getRows()) {
    if (row.group != "enemies" || row.recipe != "enemy") continue;
    SCOPED_TRACE(row.where() + " " + row.path);
    const BuiltImage built = load(row.archive, row.path);
    ASSERT_TRUE(built.image);
    ASSERT_FALSE(built.record.skins.empty());
    skinsOf[row.names.front()] = built.record.skins;
    rowOf.emplace(row.names.front(), row);
    for (const PreloadRecord::Skin& skin : built.record.skins) {
      if (row.layout == AssetRow::Layout::FRAMES) {
        EXPECT_EQ(built.record.skins[0].width, skin.width) << "frames of one size";
        EXPECT_EQ(built.record.skins[0].height, skin.height) << "frames of one size";
      }
      if (row.params.count("cell") == 0) continue;
      const std::string cell = row.params.at("cell");
      const std::size_t x = cell.find('x');
      ASSERT_NE(std::string::npos, x) << cell;
      EXPECT_EQ(std::stoi(cell.substr(0, x)) * scale, skin.width) << "the recorded cell=" << cell;
      EXPECT_EQ(std::stoi(cell.substr(x + 1)) * scale, skin.height) << "the recorded cell=" << cell;
    }
    if (row.names.front() == "chickenBody") {
      // The body's widest row, at the body's centre (3 below the cell's), spans its collision
      // circle, outline included.
      const double radius = std::stod(row.params.at("radius"));
      for (const PreloadRecord::Skin& skin : built.record.skins) {
        const int y = skin.top + skin.height / 2 + 3 * scale;
        int left = skin.width, right = -1;
        for (int px = 0; px < skin.width; ++px)
          if ((built.at(skin.left + px, y) >> 24) >= 128) {
            left = std::min(left, px);
            right = std::max(right, px);
          }
        EXPECT_NEAR(2 * radius * scale, right - left + 1, 3.0 * scale) << "body width against the collision radius";
      }
    }
    if (row.params.count("draw") && row.params.at("draw") == "asteroid") {
      // Each tumbling frame's rock, ink included, covers about its collision circle (the radius
      // at scale 1; the sizes scale both alike) and keeps clear of its cell's edge.
      const double radius = std::stod(row.params.at("radius")) * scale;
      const bool bProp = row.params.count("prop") && row.params.at("prop") == "1";
      const std::size_t frames = built.record.skins.size() - (bProp ? 1 : 0);
      for (std::size_t i = 0; i < frames; ++i) {
        const PreloadRecord::Skin& skin = built.record.skins[i];
        int covered = 0, onEdge = 0;
        for (int py = 0; py < skin.height; ++py)
          for (int px = 0; px < skin.width; ++px) {
            if ((built.at(skin.left + px, skin.top + py) >> 24) < 128) continue;
            ++covered;
            onEdge += px == 0 || py == 0 || px == skin.width - 1 || py == skin.height - 1;
          }
        const double equalRadius = std::sqrt(covered / std::numbers::pi);
        EXPECT_NEAR(radius, equalRadius, 1.0 * scale) << "frame " << i << " against the collision radius";
        EXPECT_EQ(0, onEdge) << "frame " << i << " touches its cell's edge";
      }
    }
    if (row.names.front() == "cometTail") {
      const PreloadRecord::Skin& tail = built.record.skins[0];
      const int originX = tail.width / 2 - tail.originAdjustX;
      EXPECT_GT(originX, tail.width * 3 / 4) << "the tail's origin lies at the head, its right end";
      EXPECT_LE(originX, tail.width);
    }
  }
  const std::map<std::string, std::size_t> counts = {{"chickenBody", 25}, {"chickenBalloon", 6}, {"asteroid", 41},
                                                     {"present", 2},      {"chickenBlink", 1},   {"lasergun", 5},
                                                     {"bossMotherHen", 2}};
  for (const auto& [name, count] : counts) EXPECT_EQ(count, skinsOf[name].size()) << name;
  EXPECT_GE(skinsOf["egg"].size(), 4u) << "egg 3 is the egg ships' egg";
  for (const char* name :
       {"chickenWings", "flyingSaucer", "scooter", "asteroidLava", "bossUfo", "chickenBossHead", "chickenBossHeadXmas"})
    EXPECT_GE(skinsOf[name].size(), 2u) << name << " is a frame set";
  ASSERT_FALSE(skinsOf["asteroidLava"].empty());
  ASSERT_FALSE(skinsOf["asteroid"].empty());
  EXPECT_EQ(skinsOf["asteroid"][0].width, skinsOf["asteroidLava"][0].width) << "lava rocks are the size of rocks";
  EXPECT_EQ(skinsOf["asteroid"][0].height, skinsOf["asteroidLava"][0].height);
  // The UFO's tentacle guns sit half the arm skin's width less 10 along it.
  ASSERT_TRUE(rowOf.count("tentacle"));
  ASSERT_EQ(2u, skinsOf["tentacle"].size());
  EXPECT_EQ(skinsOf["tentacle"][0].width / 2 - 10 * scale, std::stoi(rowOf.at("tentacle").params.at("gunAt")) * scale);
  // The clothes boss swaps the gloved wing and the booted foot in for the bare ones.
  ASSERT_EQ(2u, skinsOf["chickenBoss"].size());
  ASSERT_EQ(2u, skinsOf["bossClothesGloves"].size()) << "1 is the falling glove";
  ASSERT_EQ(1u, skinsOf["chickenBossWing"].size());
  ASSERT_EQ(1u, skinsOf["bossClothesBoots"].size());
  for (auto [garment, bare] : {std::pair{skinsOf["bossClothesGloves"][0], skinsOf["chickenBossWing"][0]},
                               std::pair{skinsOf["bossClothesBoots"][0], skinsOf["chickenBoss"][1]}}) {
    EXPECT_EQ(bare.width, garment.width);
    EXPECT_EQ(bare.height, garment.height);
    EXPECT_EQ(bare.originAdjustX, garment.originAdjustX);
    EXPECT_EQ(bare.originAdjustY, garment.originAdjustY);
  }
  ASSERT_FALSE(skinsOf["comet"].empty());
  ASSERT_TRUE(rowOf.count("cometTail"));
  EXPECT_EQ(2 * skinsOf["comet"][0].width, std::stoi(rowOf.at("cometTail").params.at("margin")) * scale)
      << "the recorded comet removal margin is twice the head's width";
}

// The yolk boss at rest, with its position on the screen's top edge (its circle of 750 standing on
// it, the guns riding 150 up less 110 cos(pi x / 1000)): the shell's underside hangs into the
// screen, no side of its skin cuts the shell off inside the screen, and each gun, at either end of
// its patrol, is mounted inside the shell's circle and reaches into the screen, its drawn muzzle
// where the beam starts.
TEST_P(ArtLint, TheYolkBossShowsItsShellAndGunsInTheScreen) {
  const int scale = GetParam();
  const double top = GameController::HALF_SCREEN_HEIGHT;
  const BuiltImage shell = load("main", "gfx/yolkSurface.tga");
  const BuiltImage gun = load("main", "gfx/yolkRaygun.tga");
  ASSERT_TRUE(shell.image && gun.image);
  ASSERT_EQ(1u, shell.record.skins.size());
  ASSERT_EQ(1u, gun.record.skins.size());
  const PreloadRecord::Skin& s = shell.record.skins[0];
  // A pixel row's height above the yolk's position, in world units (the image runs down).
  const double pivotY = s.height / 2.0 - s.originAdjustY;
  auto worldY = [&](int row) { return top + (pivotY - row - 0.5) / scale; };
  auto lowestInk = [&](const BuiltImage& image, const PreloadRecord::Skin& skin, int column) {
    for (int row = skin.height - 1; row >= 0; --row)
      if ((image.at(skin.left + column, skin.top + row) >> 24) >= 128) return row;
    return -1;
  };
  const int middle = lowestInk(shell, s, s.width / 2);
  ASSERT_GE(middle, 0) << "no shell in the middle column";
  EXPECT_LT(worldY(middle), top - 20.0) << "the underside shows in the screen";
  for (int column : {0, s.width - 1}) {
    const int lowest = lowestInk(shell, s, column);
    if (lowest >= 0) {
      EXPECT_GE(worldY(lowest), top) << "column " << column << " cuts the shell off on screen";
    }
  }

  const PreloadRecord::Skin& g = gun.record.skins[0];
  const double mountX = g.width / 2.0 - g.originAdjustX;
  int farthest = -1;
  for (int column = 0; column < g.width; ++column)
    for (int row = 0; row < g.height; ++row)
      if ((gun.at(g.left + column, g.top + row) >> 24) >= 128) farthest = std::max(farthest, column);
  const double reach = (farthest + 1 - mountX) / scale;
  EXPECT_NEAR(YolkRaygun::MUZZLE_DROP, reach, 6.0) << "the drawn muzzle is where the beam starts";
  const double halfWidth = GameController::HALF_SCREEN_WIDTH;
  for (const BossYolkA::GunRange& range : BossYolkA::GUN_RANGES) {
    for (double x : {range.from * halfWidth, range.to * halfWidth}) {
      SCOPED_TRACE("gun at x " + std::to_string(x));
      const double mountY = top + YolkRaygun::RIDE_HEIGHT - YolkRaygun::curveDrop(static_cast<float>(x));
      EXPECT_LT(std::hypot(x, mountY - (top + BossYolkA::CIRCLE_UP)), BossYolkA::CIRCLE_RADIUS)
          << "the mount lies inside the shell's circle";
      EXPECT_LT(mountY - reach, top - 10.0) << "the gun reaches into the screen";
    }
  }
}

// The sound effects as the game decodes them: mono at the effects' rate, peaks at most -1 dBFS,
// no DC offset, each family levelled alike (within 3 dB of its mean) with the explosions and the
// boss the loudest, and every loop exactly its recipe's length, its join no rougher than its own
// last 10 ms.
TEST(AssetLintSounds, EffectsMeetTheLevelAndLoopRules) {
  const AssetList list = loadList();
  const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
  ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
  InstalledFileManager files;
  files->useWad(path);
  std::map<std::string, std::map<std::string, double>> loudness;  // family → sound → dBFS
  for (const AssetRow& row : list.getRows()) {
    if (row.group != "sounds") continue;
    SCOPED_TRACE(row.where() + " " + row.path);
    const synth::SoundRecipe recipe =
        synth::SoundRecipe::parse(readText(LIST_FOLDER / ".." / "sfx" / (row.names.front() + ".sfx")));
    const std::vector<std::uint8_t> bytes = entryBytes(row.path);
    platform::VorbisDecoder decoder(bytes.data(), bytes.size());
    ASSERT_TRUE(decoder.isOpen());
    EXPECT_EQ(1, decoder.getChannels()) << "mono";
    EXPECT_EQ(AssetList::EFFECT_RATE, decoder.getRate());
    std::vector<float> samples;
    ASSERT_TRUE(decoder.readAll(samples, std::int64_t{1} << 26));
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(synth::SoundMeasure::peakDb(samples), -1.0) << "peak";
    EXPECT_LT(std::fabs(synth::SoundMeasure::dcOffset(samples)), 0.005) << "DC offset";
    if (row.loops()) {
      EXPECT_EQ(recipe.loopSamples, static_cast<std::int64_t>(samples.size())) << "the recipe's loop length";
      EXPECT_LE(synth::SoundMeasure::loopJoinStep(samples),
                synth::SoundMeasure::largestStepOfTail(samples, decoder.getRate(), 0.01))
          << "the loop's join is rougher than its end";
    }
    loudness[recipe.family][row.names.front()] = synth::SoundMeasure::loudnessDb(samples, decoder.getRate());
  }
  std::map<std::string, double> means;
  for (const auto& [family, sounds] : loudness) {
    double sum = 0.0;
    for (const auto& [name, level] : sounds) sum += level;
    means[family] = sum / static_cast<double>(sounds.size());
    for (const auto& [name, level] : sounds)
      EXPECT_NEAR(means[family], level, 3.0) << name << " against the family " << family;
  }
  ASSERT_TRUE(means.count("explosions"));
  for (const auto& [family, mean] : means)
    if (family != "explosions") {
      EXPECT_GT(means["explosions"], mean) << "the explosions are louder than the " << family;
    }
}

// The lightning gun at its most: three bolts on targets, their crackles starting as the miss hums
// of two of them (the most the sample plays at once) fade out over a quarter second, all at the
// pitch of the widest bolts. The
// voices together pass full scale (their plain sum is measured too); through the mixer, as the
// game plays them, not one output sample is at full scale.
TEST(AssetLintSounds, TheLightningGunsVoicesTogetherNeverClip) {
  const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
  ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
  InstalledFileManager files;
  files->useWad(path);
  platform::AudioMixer mixer(AssetList::SAMPLE_RATE);
  std::vector<float> plainSum;
  auto play = [&](const char* name, int bolts, float fadeSeconds) {
    const std::vector<std::uint8_t> bytes = entryBytes(std::string("sfx/") + name + ".ogg");
    const platform::DecodeResult decoded = platform::AudioMixer::decode(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_TRUE(decoded.audio) << name;
    const std::vector<float>& frames = decoded.audio->frames;
    if (plainSum.empty()) plainSum.assign(frames.size(), 0.0f);
    const platform::AudioHandle sample = mixer.sampleCreate(decoded.audio, bolts, platform::AUDIO_SAMPLE_LOOP);
    ASSERT_NE(0u, sample);
    for (int bolt = 0; bolt < bolts; ++bolt) {
      // Each bolt's loop runs from its own place.
      const std::size_t start = frames.size() * static_cast<std::size_t>(bolt) / static_cast<std::size_t>(bolts);
      for (std::size_t i = 0; i < plainSum.size(); ++i) plainSum[i] += frames[(start + i) % frames.size()];
      const platform::AudioHandle voice = mixer.sampleGetChannel(sample);
      ASSERT_NE(0u, voice);
      mixer.channelSetPosition(voice, static_cast<std::int64_t>(start) * 2);
      // The widest bolt's pitch: 1 + 1.0 × 0.3 - 0.15.
      mixer.channelSetAttribute(voice, platform::AUDIO_ATTRIB_FREQ, 1.15f * static_cast<float>(decoded.audio->rate));
      if (fadeSeconds > 0.0f)
        mixer.channelSlideAttribute(voice, platform::AUDIO_ATTRIB_VOL, 0.0f, static_cast<int>(fadeSeconds * 1000.0f));
      mixer.channelPlay(voice, false);
    }
  };
  play("lightningHit", 3, 0.0f);
  play("(lightningMiss)", 2, 0.25f);
  ASSERT_FALSE(HasFatalFailure());
  float plainPeak = 0.0f;
  for (float value : plainSum) plainPeak = std::max(plainPeak, std::fabs(value));
  EXPECT_GT(plainPeak, 1.0f) << "the voices together pass full scale";
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(AssetList::SAMPLE_RATE));
  mixer.render(out.data(), AssetList::SAMPLE_RATE);
  const auto clipped = std::count_if(out.begin(), out.end(), [](std::int16_t v) { return v >= 32767 || v <= -32767; });
  EXPECT_EQ(0, clipped) << "full-scale samples in a second of the lightning gun";
  int loudest = 0;
  for (std::int16_t v : out) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
  EXPECT_GT(loudest, 16384) << "the gun is still heard loud";
}

// One channel of interleaved stereo.
std::vector<float> channelOf(const std::vector<float>& stereo, std::size_t side) {
  std::vector<float> channel;
  channel.reserve(stereo.size() / 2);
  for (std::size_t i = side; i < stereo.size(); i += 2) channel.push_back(stereo[i]);
  return channel;
}

synth::Song songOf(const AssetRow& row) {
  return synth::Song::parse(readText(LIST_FOLDER / ".." / "music" / (row.names.front() + ".song")));
}

// The music as the game decodes it: every stream and jingle stereo at 44,100 Hz with its peaks
// at most -1 dBFS; every stream a loop exactly its song's length whose join (on either side) is
// no rougher than its own last 10 ms, the streams' levels within 2 dB of each other; the two
// jingles samples that play once on two voices.
TEST(AssetLintMusic, StreamsLoopExactlyAndMatchInLevel) {
  const AssetList list = loadList();
  const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
  ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
  InstalledFileManager files;
  files->useWad(path);
  std::map<std::string, double> levels;
  std::set<std::string> jingles;
  for (const AssetRow& row : list.getRows()) {
    if (row.group != "music") continue;
    SCOPED_TRACE(row.where() + " " + row.path);
    const synth::Song song = songOf(row);
    const std::vector<std::uint8_t> bytes = entryBytes(row.path);
    platform::VorbisDecoder decoder(bytes.data(), bytes.size());
    ASSERT_TRUE(decoder.isOpen());
    EXPECT_EQ(2, decoder.getChannels()) << "stereo";
    EXPECT_EQ(AssetList::SAMPLE_RATE, decoder.getRate());
    std::vector<float> samples;
    ASSERT_TRUE(decoder.readAll(samples, std::int64_t{1} << 26));
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(synth::SoundMeasure::peakDb(samples), -1.0) << "peak";
    if (row.kind == AssetRow::Kind::STREAM) {
      EXPECT_TRUE(row.loops() && song.loops()) << "a stream loops";
      EXPECT_EQ(song.length, static_cast<std::int64_t>(samples.size() / 2)) << "the song's length";
      const double seconds = static_cast<double>(samples.size() / 2) / AssetList::SAMPLE_RATE;
      EXPECT_TRUE(seconds >= 40.0 && seconds <= 90.0) << seconds << " s";
      EXPECT_EQ(0, song.totalSteps() % song.stepsPerBar()) << "a loop ends on a bar";
      for (std::size_t side = 0; side < 2; ++side) {
        const std::vector<float> channel = channelOf(samples, side);
        EXPECT_LE(synth::SoundMeasure::loopJoinStep(channel),
                  synth::SoundMeasure::largestStepOfTail(channel, AssetList::SAMPLE_RATE, 0.01))
            << "the loop's join is rougher than its end, side " << side;
      }
      levels[row.names.front()] = synth::SoundMeasure::rmsDb(samples);
    } else {
      EXPECT_EQ(AssetRow::Kind::SOUND, row.kind);
      EXPECT_FALSE(row.loops() || song.loops()) << "a jingle plays once";
      EXPECT_EQ(2, row.voices);
      EXPECT_EQ(song.frames(AssetList::SAMPLE_RATE), static_cast<std::int64_t>(samples.size() / 2));
      jingles.insert(row.names.front());
    }
  }
  EXPECT_EQ((std::set<std::string>{"soundMinorWin", "soundGameOver"}), jingles);
  ASSERT_EQ(8u, levels.size());
  const auto [quietest, loudest] = std::minmax_element(
      levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_LE(loudest->second - quietest->second, 2.0) << loudest->first << " against " << quietest->first;
}

// The engine's mixer, rendered without a device, plays the menu music through its loop point:
// the position wraps to the start and the stream goes on playing.
TEST(AssetLintMusic, MenuMusicStreamsOnThroughItsLoopPoint) {
  const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
  ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
  InstalledFileManager files;
  files->useWad(path);
  const std::vector<std::uint8_t> bytes = entryBytes("pellavin-edition/sfx/music/QX7ChristmasTheme.ogg");
  platform::AudioMixer mixer(AssetList::SAMPLE_RATE);
  const platform::AudioHandle stream =
      mixer.streamCreate(bytes.data(), static_cast<int>(bytes.size()), platform::AUDIO_SAMPLE_LOOP);
  ASSERT_NE(0u, stream);
  const std::int64_t length = mixer.channelGetLength(stream);
  ASSERT_EQ(std::int64_t{48 * AssetList::SAMPLE_RATE} * 4, length) << "48 s of 16-bit stereo frames";
  constexpr int BEFORE = 2000, AFTER = 3000;
  ASSERT_TRUE(mixer.channelPlay(stream, true));
  ASSERT_TRUE(mixer.channelSetPosition(stream, length - BEFORE * 4));
  std::vector<std::int16_t> out(static_cast<std::size_t>(BEFORE + AFTER) * 2);
  mixer.render(out.data(), BEFORE + AFTER);
  EXPECT_EQ(platform::AUDIO_ACTIVE_PLAYING, mixer.channelIsActive(stream)) << "no end of stream";
  EXPECT_EQ(std::int64_t{AFTER} * 4, mixer.channelGetPosition(stream)) << "the position wrapped to the start";
  // The music sounds on both sides of the join, with no step at the join larger than the music's own.
  int largestStep = 0, joinStep = 0;
  for (std::size_t i = 2; i < out.size(); ++i) {
    const int step = std::abs(out[i] - out[i - 2]);
    if (i / 2 == BEFORE)
      joinStep = std::max(joinStep, step);
    else
      largestStep = std::max(largestStep, step);
  }
  EXPECT_GT(largestStep, 0);
  EXPECT_LE(joinStep, largestStep);
  mixer.streamFree(stream);
}

TEST(AssetListContents, TranscribesTheWholeManifest) {
  const AssetList list = loadList();
  std::map<AssetRow::Kind, int> files, names;
  for (const AssetRow& row : list.getRows()) {
    ++files[row.kind];
    names[row.kind] += static_cast<int>(row.names.size());
  }
  // The manifest's 112 textures from 103 files, the 2 pre-loader textures, the window's icon and
  // the 19 the code names besides; its 88 sounds and 2 jingles; its 7 streams and the win theme.
  EXPECT_EQ(103 + 2 + 1 + 19, files[AssetRow::Kind::TEXTURE]);
  EXPECT_EQ(112 + 2 + 1 + 19, names[AssetRow::Kind::TEXTURE]);
  EXPECT_EQ(88 + 2, files[AssetRow::Kind::SOUND]);
  EXPECT_EQ(7 + 1, files[AssetRow::Kind::STREAM]);
  // Five fonts in each of the four code pages, the extra pages of four of them in the wide code
  // pages, and the two tables of the wide code pages.
  EXPECT_EQ(5 * 4 + 4 * 2, files[AssetRow::Kind::FONTPAGE]);
  EXPECT_EQ(2, files[AssetRow::Kind::DATA]);
}

TEST(AssetListContents, PlaceholdersRemainOnlyInGroupsNotYetStrict) {
  const AssetList list = loadList();
  std::map<std::string, std::vector<std::string>> placeholders;
  for (const AssetRow& row : list.getRows())
    if (row.recipe == "placeholder") placeholders[row.group].push_back(row.path);
  for (const auto& [group, paths] : placeholders) {
    std::printf("[ placeholders ] %s: %zu rows\n", group.c_str(), paths.size());
    EXPECT_FALSE(STRICT_GROUPS.count(group)) << group << " is strict, and " << paths.front() << " is a placeholder";
  }
}

}  // namespace
