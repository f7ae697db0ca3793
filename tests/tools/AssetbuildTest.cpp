// The asset builder on a small list of every kind: the same sources give the same archive bytes,
// an unchanged row is not made again while a changed source remakes its row alone, the double
// set doubles images and their rectangles, and a row the recipes cannot make stops the build with
// its file and line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CodePageTable.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "platform/VorbisDecoder.h"
#include "render/PreloadRecord.h"
#include "support/FileTestSupport.h"
#include "support/ToolRunner.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

const char* const LIST =
    "# one row of each kind\n"
    "texture main gfx/mark.tga names=mark flags=0 skins=4 recipe=svg svg=mark.svg cell=16x16 rotate=360\n"
    "texture main gfx/cells.tga names=cells flags=0 skins=3 roles=a,b recipe=placeholder cell=32x24\n"
    "texture main gfx/beam.tga names=beam flags=2 skins=2 layout=strip recipe=noise seed=5 height=8\n"
    "texture main gfx/sky.jpg names=sky flags=0 layout=tile recipe=placeholder size=64x64\n"
    "sound main sfx/(loop).ogg names=loop flags=1 voices=2 length=0.25 recipe=placeholder\n"
    "sound main sfx/(blip).ogg names=blip flags=0 voices=2 length=0.1 recipe=placeholder\n"
    "fontpage 1252 gfx/font/1252/font-small-1.tga names=fontSmallTex1 flags=14 skins=40 recipe=placeholder\n"
    "data Korean gfx/font/Korean/Korean.codepointLUT.bin names=Korean.codepointLUT recipe=placeholder\n";

// The fill #f00 occurs once, which lets a test find it and change the colour without touching
// anything else.
const char* const SVG =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect x='1' y='0' width='2' height='6' "
    "fill='#f00'/></svg>";

// Each test writes sources under root, runs the real tool on them through stage and packMain, and
// then looks at the exit status, the printed text, the staged files or the records in a packed
// archive. The temporary folder is new for each test, so nothing staged by one is found unchanged
// by another.
class AssetbuildTest : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(root / "list/test.list", std::string(LIST));
    writeFile(root / "mark.svg", std::string(SVG));
    writeFile(root / "sfx/families", std::string("hums -16\n"));
    writeFile(root / "sfx/hum.sfx", std::string("family hums\nloop 5513\nlayer saw freq=110 lowpass=900\n"));
    writeFile(root / "sfx/bad.sfx", std::string("family hums\nlayer kazoo\n"));
    writeFile(root / "sfx/odd.sfx", std::string("family odd\nlength 0.1\nlayer sine\n"));
  }

  // Stages the list into the folder; the tool's exit status, its output in `output`.
  int stage(const std::string& staging, const std::vector<std::string>& options = {}) {
    // The order is fixed by the tool's command line: the list, the folder of the sources, then the
    // folder to stage into.
    std::vector<std::string> arguments{"stage", (root / "list/test.list").string(), root.string(),
                                       (folder.path() / staging).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return runTool("assetbuild", arguments, &output);
  }
  // Packs the main archive of a staged folder (the double set takes its sounds from `sounds`).
  int packMain(const std::string& staging, const std::string& archive, const std::string& sounds) {
    // The output is not collected here, so after a failed pack `output` still holds the text of
    // the last stage.
    return runTool("assetbuild", {"pack", (folder.path() / archive).string(),
                                  (folder.path() / staging / "main.images.manifest").string(),
                                  (folder.path() / sounds / "main.other.manifest").string()});
  }
  // Reads an image's preload record back out of a packed archive, which shows what the archive
  // holds and not merely what was staged.
  PreloadRecord recordOf(const std::string& archive, const std::string& image) {
    InstalledFileManager files;
    // The archive must be in use before SourceData is made, since that is given a record name and
    // no archive.
    files->useWad(folder / archive);
    SourceData stored(0, PreloadRecord::recordName(fromUtf8(image)));
    return PreloadRecord::fromBytes(stored.data, fromUtf8(image));
  }

  TempFolder folder;
  // Initialised from folder, so it has to stay declared after it.
  fs::path root = folder.path() / "assets";
  // Replaced by each stage call, so a check on it must come before the next one.
  std::string output;
};

TEST_F(AssetbuildTest, TheSameSourcesGiveTheSameArchive) {
  ASSERT_EQ(0, stage("a")) << output;
  EXPECT_NE(std::string::npos, output.find("made 8 assets, 0 unchanged")) << output;
  // A second, empty folder forces every asset to be made afresh; staging into "a" again would find
  // them unchanged and prove nothing.
  ASSERT_EQ(0, stage("b")) << output;
  ASSERT_EQ(0, packMain("a", "a.dat", "a"));
  ASSERT_EQ(0, packMain("b", "b.dat", "b"));
  // The staging folders and archives have different names, so this also shows that no such path
  // gets into the bytes.
  EXPECT_EQ(readFile(folder.path() / "a.dat"), readFile(folder.path() / "b.dat"));

  const PreloadRecord cells = recordOf("a.dat", "gfx/cells.tga");
  EXPECT_EQ(3u, cells.skins.size());
  // The cells are 32x24 and stand side by side, so the second one begins at left 32, top 0.
  EXPECT_EQ((PreloadRecord::Skin{32, 0, 32, 24}), cells.skins[1]);
  const PreloadRecord beam = recordOf("a.dat", "gfx/beam.tga");
  // The row gives a height of 8 and no width. The strips lie one below the other across the whole
  // 256, which puts the second at top 8.
  EXPECT_EQ(256, beam.width);
  EXPECT_EQ((PreloadRecord::Skin{0, 8, 256, 8}), beam.skins[1]);
}

TEST_F(AssetbuildTest, OnlyARowWhoseSourceChangedIsMadeAgain) {
  ASSERT_EQ(0, stage("a")) << output;
  const std::string manifest = readText(folder.path() / "a/main.images.manifest");
  ASSERT_EQ(0, stage("a")) << output;
  EXPECT_NE(std::string::npos, output.find("made 0 assets, 8 unchanged")) << output;

  // The new colour is as long as the old one, so the file keeps its size and the change must be
  // noticed by other means.
  writeFile(root / "mark.svg", std::string(SVG).replace(std::string(SVG).find("#f00"), 4, "#0f0"));
  ASSERT_EQ(0, stage("a")) << output;
  EXPECT_NE(std::string::npos, output.find("made 1 assets, 7 unchanged")) << output;
  EXPECT_NE(manifest, readText(folder.path() / "a/main.images.manifest"));
  // No row of LIST belongs to a group called language; its rows are for main, 1252 and Korean.
  EXPECT_EQ("", readText(folder.path() / "a/language.images.manifest"));
}

TEST_F(AssetbuildTest, TheDoubleSetDoublesImagesAndTheirRectangles) {
  ASSERT_EQ(0, stage("a")) << output;
  ASSERT_EQ(0, stage("a2", {"--hq2x"})) << output;
  EXPECT_FALSE(fs::exists(folder.path() / "a2/main.other.manifest")) << "sounds are made once, at scale 1";
  ASSERT_EQ(0, packMain("a", "a.dat", "a"));
  // The images come from a2 but the sounds from a, because the doubled staging has no
  // main.other.manifest.
  ASSERT_EQ(0, packMain("a2", "a.dat.hq2x", "a"));
  for (const std::string image : {"gfx/mark.tga", "gfx/cells.tga", "gfx/beam.tga", "gfx/sky.jpg"}) {
    const PreloadRecord normal = recordOf("a.dat", image);
    const PreloadRecord doubled = recordOf("a.dat.hq2x", image);
    EXPECT_EQ(2 * normal.width, doubled.width) << image;
    EXPECT_EQ(2 * normal.height, doubled.height) << image;
    // Has to stop the test on a mismatch, as the loop indexes both lists by the same i.
    ASSERT_EQ(normal.skins.size(), doubled.skins.size()) << image;
    // All four numbers double, offsets included: the second cell goes from {32, 0, 32, 24} to {64,
    // 0, 64, 48}.
    for (std::size_t i = 0; i < normal.skins.size(); ++i)
      EXPECT_EQ((PreloadRecord::Skin{2 * normal.skins[i].left, 2 * normal.skins[i].top, 2 * normal.skins[i].width,
                                     2 * normal.skins[i].height}),
                doubled.skins[i])
          << image;
  }
}

TEST_F(AssetbuildTest, ARowTheRecipesCannotMakeStopsTheBuildAtItsLine) {
  // Each row is wrong in one way and is paired with a part of the message it must cause. For the
  // loop length, 0.5 seconds at 22050 samples a second are 11025 samples, against the 5513 written
  // in hum.sfx. The next case has a fitting length of 0.25, so that the looping flag is all that
  // differs.
  const struct {
    std::string row;
    std::string message;
  } cases[] = {
      {"texture main gfx/x.tga names=x flags=0 recipe=etching", "test.list:10: unknown recipe etching"},
      {"texture main gfx/x.tga names=x flags=0 recipe=placeholder colour=red",
       "test.list:10: recipe placeholder has no parameter colour"},
      {"texture main gfx/x.tga names=x flags=0 skins=40 recipe=placeholder cell=64x64", "test.list:10: 40 skins"},
      {"texture main gfx/x.tga names=x flags=0 recipe=svg svg=missing.svg", "test.list:10: cannot read the source"},
      {"texture main gfx/x.tga names=x flags=0 recipe=noise cell=12", "test.list:10: parameter cell is not a size"},
      {"texture main gfx/x.tga names=x flags", "test.list:10: 'flags' is not key=value"},
      {"sound main sfx/hum.ogg names=hum flags=1 voices=1 length=0.5 recipe=synth",
       "test.list:10: sfx/hum.sfx: the loop is 5513 samples, the row's length 11025"},
      {"sound main sfx/hum.ogg names=hum flags=0 voices=1 length=0.25 recipe=synth",
       "test.list:10: sfx/hum.sfx: the recipe and the row differ on looping"},
      {"sound main sfx/bad.ogg names=bad flags=0 voices=1 length=1 recipe=synth",
       "test.list:10: sfx/bad.sfx: line 2: unknown wave kazoo"},
      {"sound main sfx/odd.ogg names=odd flags=0 voices=1 length=0.1 recipe=synth",
       "test.list:10: sfx/odd.sfx: the family odd is not in sfx/families"},
      {"sound main sfx/gone.ogg names=gone flags=0 voices=1 length=0.1 recipe=synth", "cannot read the source"},
      {"fontpage 1252 gfx/font/1252/font-huge-1.tga names=h flags=14 recipe=font", "test.list:10: no font font-huge"},
      {"fontpage 1252 gfx/font/1252/extra-font-small-1.tga names=e flags=10 recipe=font texts=ja.txt",
       "test.list:10: extra pages are for the wide code pages only"},
  };
  for (const auto& c : cases) {
    writeFile(root / "list/test.list", std::string(LIST) + c.row + "\n");
    EXPECT_EQ(1, stage("a")) << c.row;
    EXPECT_NE(std::string::npos, output.find(c.message)) << c.row << " → " << output;
  }
}

TEST_F(AssetbuildTest, AContactSheetOfAListWithoutImagesSaysSoAndWritesNothing) {
  // The one row is a sound that LIST also holds, so the missing images are the reason for the
  // failure.
  writeFile(root / "list/test.list", std::string("sound main sfx/(blip).ogg names=blip flags=0 voices=2 length=0.1 "
                                                 "recipe=placeholder\n"));
  const fs::path sheet = folder.path() / "sounds-sheet.png";
  EXPECT_EQ(
      1, runTool("assetbuild", {"sheet", (root / "list/test.list").string(), root.string(), sheet.string()}, &output));
  EXPECT_NE(std::string::npos, output.find("test.list holds no images: no sheet written")) << output;
  EXPECT_FALSE(fs::exists(sheet));

  // The same command with images in the list succeeds, which shows that the failure above came
  // from the list and not from the arguments.
  writeFile(root / "list/test.list", std::string(LIST));
  EXPECT_EQ(
      0, runTool("assetbuild", {"sheet", (root / "list/test.list").string(), root.string(), sheet.string()}, &output))
      << output;
  EXPECT_TRUE(fs::exists(sheet));
}

TEST_F(AssetbuildTest, ASynthesisedLoopIsMonoAtTheEffectsRateAndExactlyItsRecipesLength) {
  // A quarter of a second at 22050 is 5512.5 samples, so the row agrees with the recipe's loop of
  // 5513 only after rounding.
  writeFile(root / "list/test.list",
            std::string("sound main sfx/hum.ogg names=hum flags=1 voices=1 length=0.25 recipe=synth\n"));
  ASSERT_EQ(0, stage("a")) << output;
  const Bytes ogg = readFile(folder.path() / "a/main/sfx/hum.ogg");
  platform::VorbisDecoder decoder(ogg.data(), ogg.size());
  ASSERT_TRUE(decoder.isOpen());
  EXPECT_EQ(1, decoder.getChannels());
  EXPECT_EQ(22050, decoder.getRate());
  // The exact count matters for a loop: extra or lost samples would be heard at the seam.
  EXPECT_EQ(5513, decoder.getTotalFrames());
}

// The wide code pages: every character above U+007F of the language's texts gets a glyph on the
// extra pages, in the order of the code-point table, and a change of the texts remakes both.
TEST_F(AssetbuildTest, TheTextsCharactersGetExtraGlyphsAndTheirTable) {
  // The first row names no texts, while the other two share ja.txt. The last check of this test
  // depends on that split.
  writeFile(
      root / "list/test.list",
      std::string(
          "fontpage Japanese gfx/font/Japanese/font-small-1.tga names=fontSmallTex1 flags=14 series=yes recipe=font\n"
          "fontpage Japanese gfx/font/Japanese/extra-font-small-1.tga names=fontSmallTexExtra1 flags=10 "
          "series=yes recipe=font texts=ja.txt\n"
          "data Japanese gfx/font/Japanese/Japanese.codepointLUT.bin names=Japanese.codepointLUT recipe=font "
          "texts=ja.txt\n"));
  // Eight different characters lie above U+007F, three in the first text and five in the second.
  // The escape and the spaces must add no entry.
  writeFile(root / "ja.txt", std::string("NAME \"日本語\"\nHELLO \"\\u{2}  こんにちは\"\n"));
  ASSERT_EQ(0, stage("a")) << output;
  ASSERT_EQ(0, runTool("assetbuild", {"pack", (folder.path() / "a.dat.Japanese").string(),
                                      (folder.path() / "a/Japanese.images.manifest").string(),
                                      (folder.path() / "a/Japanese.other.manifest").string()}));

  const Bytes bytes = readFile(folder.path() / "a/Japanese/gfx/font/Japanese/Japanese.codepointLUT.bin");
  std::vector<std::uint16_t> table;
  std::string problem;
  ASSERT_TRUE(CodePageTable::readFile(bytes.data(), bytes.size(), table, problem)) << problem;
  const std::u16string characters = u"こちにはん日本語";  // in code-point order
  // The first 256 entries are there whatever the texts hold, so the size is 264. The check must
  // stop the test, because the next line starts at entry 256.
  ASSERT_EQ(256u + characters.size(), table.size());
  EXPECT_EQ(std::u16string(characters), std::u16string(table.begin() + 256, table.end()));
  EXPECT_EQ(u'x', table[u'x']);
  // Below 256 a plain character such as x maps to itself, while 200 has no character and stays 0.
  EXPECT_EQ(0, table[200]);

  const PreloadRecord main = recordOf("a.dat.Japanese", "gfx/font/Japanese/font-small-1.tga");
  const PreloadRecord extra = recordOf("a.dat.Japanese", "gfx/font/Japanese/extra-font-small-1.tga");
  ASSERT_EQ(128u, main.skins.size());
  // One glyph for each table entry from 256 on, so here eight.
  ASSERT_EQ(characters.size(), extra.skins.size());
  // The extra glyphs share lines of text with the main page, so none may be taller than its
  // tallest.
  int tallest = 0;
  for (const PreloadRecord::Skin& skin : main.skins) tallest = std::max(tallest, skin.height);
  for (const PreloadRecord::Skin& skin : extra.skins) {
    EXPECT_LE(skin.height, tallest);
    EXPECT_GT(skin.width, 4) << "a CJK glyph is about as wide as the font is tall";
  }

  // Drops two characters and brings in a new one, so both the glyphs and the table change. The
  // main page does not read ja.txt and is the one left unchanged.
  writeFile(root / "ja.txt", std::string("NAME \"日本語\"\nHELLO \"こんばんは\"\n"));
  ASSERT_EQ(0, stage("a")) << output;
  EXPECT_NE(std::string::npos, output.find("made 2 assets, 1 unchanged")) << output;
}

}  // namespace
