// The built asset archives against the asset list: every row's file in its archive under its
// exact name, a preload record beside every image that matches the image and the row's skin
// needs, the image rules the texture loader and the renderer rely on, sounds that decode (loops to
// their exact length), and nothing in an archive that the list does not name.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../core/FileTestSupport.h"
#include "core/AssetList.h"
#include "core/CoreServices.h"
#include "core/LittleEndian.h"
#include "core/PlatformUtils.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "platform/VorbisDecoder.h"
#include "render/MemoryImageFile.h"
#include "render/PreloadRecord.h"
#include "synth/SoundMeasure.h"
#include "synth/SoundRecipe.h"

namespace {

using namespace testsupport;

// Groups whose art and sound are made for real: a placeholder row there is an error. Each art
// issue adds its group when it replaces the last placeholder of it.
const std::set<std::string> STRICT_GROUPS = {"frontend", "sounds"};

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
void checkImage(const AssetRow& row, int scale) {
  SCOPED_TRACE(row.where() + " " + row.path);
  const std::vector<std::uint8_t> bytes = entryBytes(row.path);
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

  const UString recordName = PreloadRecord::recordName(fromUtf8(row.path));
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
        expected.insert(PreloadRecord::recordName(name));
        expected.insert(PreloadRecord::skinIniName(name));
        checkImage(row, scale);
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

// The font loader's rules: every font has its pages in code page 1252 (the fallback of the
// others), page numbers run from 1 without a gap (the first missing page ends a font), the pages'
// skins fit the code page's table from the font's first symbol, and the wide code pages carry
// their table.
TEST_P(AssetLint, FontArchivesMeetTheFontLoadersRules) {
  const int scale = GetParam();
  const AssetList list = loadList();
  const std::vector<std::string> fonts = {"font-tiny", "font-small", "font-small-outline", "font-medium",
                                          "font-large"};
  for (const std::string codePage : {"1252", "1250", "Japanese", "Korean"}) {
    SCOPED_TRACE(codePage);
    const UString path = getExecutableFolder() + fromUtf8(AssetList::archiveFileName(codePage, scale));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(path))) << toUtf8(path) << " is not built (the assets target)";
    InstalledFileManager files;
    files->useWad(path);
    const std::string folder = "gfx/font/" + std::string(codePage) + "/";
    int tableEntries = 256;
    if (codePage == "Japanese" || codePage == "Korean") {
      const std::string table = folder + codePage + ".codepointLUT.bin";
      ASSERT_TRUE(files->existsInWad(fromUtf8(table))) << table;
      tableEntries = readInt32LE(entryBytes(table).data() + 4);
    }
    for (const std::string& font : fonts) {
      int skins = 0;
      int pages = 0;
      while (files->existsInWad(fromUtf8(folder + font + "-" + std::to_string(pages + 1) + ".tga"))) {
        const UString record = PreloadRecord::recordName(fromUtf8(folder + font + "-" + std::to_string(++pages) + ".tga"));
        const std::vector<std::uint8_t> bytes = entryBytes(toUtf8(record));
        skins += static_cast<int>(PreloadRecord::fromBytes(bytes.data(), static_cast<int>(bytes.size()), record).skins.size());
      }
      if (codePage == "1252") {
        EXPECT_GT(pages, 0) << font << " has no 8-bit glyphs";
      }
      const int first = font == "font-tiny" ? 0x21 : 0;
      EXPECT_LE(first + skins, tableEntries) << font << ": its pages do not fit the code-point table";
      // Rows naming a page after a gap would never load.
      const std::string prefix = folder + font + "-";
      for (const AssetRow& row : list.getRows()) {
        if (row.archive != codePage || !row.path.starts_with(prefix) || !row.path.ends_with(".tga")) continue;
        const std::string number = row.path.substr(prefix.size(), row.path.size() - prefix.size() - 4);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
        EXPECT_LE(std::stoi(number), pages) << row.where() << ": page after a gap";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, AssetLint, testing::ValuesIn(ASSETS_HQ2X ? std::vector<int>{1, 2} : std::vector<int>{1}),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "Hq2x" : "Normal"; });

// The decoded pixels (0xAARRGGBB, top row first) and the skins of a built image.
struct BuiltImage {
  std::unique_ptr<MemoryImageFile> image;
  PreloadRecord record;
  std::uint32_t at(int x, int y) const { return image->pImageData[static_cast<std::size_t>(y) * image->width + x]; }
};

BuiltImage loadBuilt(const std::string& path) {
  const std::vector<std::uint8_t> bytes = entryBytes(path);
  const UString recordName = PreloadRecord::recordName(fromUtf8(path));
  const std::vector<std::uint8_t> recordBytes = entryBytes(toUtf8(recordName));
  BuiltImage built{std::make_unique<MemoryImageFile>(0, fromUtf8(path), bytes.data(), static_cast<int>(bytes.size())),
                   PreloadRecord::fromBytes(recordBytes.data(), static_cast<int>(recordBytes.size()), recordName)};
  return built;
}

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
    ASSERT_TRUE(skin.left == 0 && skin.top == 0 && skin.width <= built.image->width && skin.height <= built.image->height);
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
        interior += step(built.at(border - 1, i), built.at(border, i)) + step(built.at(i, border - 1), built.at(i, border));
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
  for (const Pictures& pictures : {Pictures{"language", "gfx/system/languageflags.tga", 15, true},
                                   Pictures{"main", "gfx/medals.tga", 13, true},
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
          const bool bEdge = x == skin.left || y == skin.top || x + 1 == skin.left + skin.width || y + 1 == skin.top + skin.height;
          if (bEdge && alpha) ++edge;
        }
      EXPECT_GE(solid, skin.width * skin.height / 20) << "nearly empty";
      if (pictures.bClearEdge) {
        EXPECT_EQ(0, edge) << "drawn up to the cell's edge";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ArtLint, testing::ValuesIn(ASSETS_HQ2X ? std::vector<int>{1, 2} : std::vector<int>{1}),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 2 ? "Hq2x" : "Normal"; });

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
    const synth::SoundRecipe recipe = synth::SoundRecipe::parse(
        readText(LIST_FOLDER / ".." / "sfx" / (row.names.front() + ".sfx")));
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

TEST(AssetListContents, TranscribesTheWholeManifest) {
  const AssetList list = loadList();
  std::map<AssetRow::Kind, int> files, names;
  for (const AssetRow& row : list.getRows()) {
    ++files[row.kind];
    names[row.kind] += static_cast<int>(row.names.size());
  }
  // The manifest's 112 textures from 103 files, the 2 pre-loader textures and the 19 the code
  // names besides; its 88 sounds and 2 jingles; its 7 streams and the win theme.
  EXPECT_EQ(103 + 2 + 19, files[AssetRow::Kind::TEXTURE]);
  EXPECT_EQ(112 + 2 + 19, names[AssetRow::Kind::TEXTURE]);
  EXPECT_EQ(88 + 2, files[AssetRow::Kind::SOUND]);
  EXPECT_EQ(7 + 1, files[AssetRow::Kind::STREAM]);
  // Five fonts in each of the four code pages, and the two tables of the wide code pages.
  EXPECT_EQ(5 * 4, files[AssetRow::Kind::FONTPAGE]);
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
