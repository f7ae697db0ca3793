// The archive tool packs a preload record beside every image, equal to the record the texture
// loader builds from the image and its skin definition file on disk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlatformUtils.h"
#include "core/SourceData.h"
#include "render/PreloadRecord.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ToolRunner.h"

namespace {

using namespace testsupport;

// The tool's output and the loader's own result are compared without sharing any state: the
// archive is read first through one file manager, then the same images are loaded from loose files
// through another.
TEST(WadtoolPreload, RecordsInTheArchiveEqualTheOnesBuiltFromTheSkinFiles) {
  TempFolder folder;
  ScopedCurrentDirectory inFolder(folder.path());
  const std::filesystem::path assets = folder.path() / "assets";
  std::vector<std::uint8_t> rgb(12 * 8 * 3, 90);
  writeFile(assets / "gfx/sheet.tga", imagetest::makeTga(64, 32, std::vector<std::uint32_t>(64 * 32, 0x80FFFFFF)));
  // The two skins meet at column 31 and both end on the image's edges: 31 + 33 = 64 across and 3 +
  // 29 = 32 down.
  writeFile(assets / "gfx/sheet.tga.ini",
            "[Skin 0]\nleft=0\ntop=0\nwidth=31\nheight=32\norigin_adjust_y=4\n"
            "[Skin 1]\nleft=31\ntop=3\nwidth=33\nheight=29\norigin_adjust_x=-2\n");
  // This image has no skin file, so its record has to come from the image alone.
  writeFile(assets / "gfx/back.jpg", imagetest::makeJpeg(12, 8, 3, rgb));
  writeFile(assets / "gfx/icon.bmp", imagetest::makeBmp(3, 2, std::vector<std::uint32_t>(6)));
  writeFile(assets / "gfx/icon.bmp.ini", "[Skin 0]\nleft=1\ntop=0\nwidth=2\nheight=2\n");
  // A stale record gives way to the one built from its image.
  writeFile(assets / "gfx/back.jpg.ini.preload", std::string("stale"));
  // A file that is no image must get no record, which the archive is asked about below.
  writeFile(assets / "sfx/shot.ogg", std::string("not an image"));

  ASSERT_EQ(0, runTool("wadtool", {"pack", assets.string(), (folder.path() / "main.dat").string()}));

  InstalledFileManager archive;
  archive->useWad(folder / "main.dat");
  EXPECT_FALSE(archive->existsInWad(u"sfx/shot.ogg.ini.preload"));
  std::vector<std::pair<UString, PreloadRecord>> packed;
  for (const UString image : {u"gfx/sheet.tga", u"gfx/back.jpg", u"gfx/icon.bmp"}) {
    SourceData stored(0, PreloadRecord::recordName(image));
    packed.emplace_back(image, PreloadRecord::fromBytes(stored.data, image));
  }

  // Image names are relative, so the loose files are found only from inside the assets folder.
  ScopedCurrentDirectory inAssets(assets);
  InstalledFileManager disk(false, false);
  for (const auto& [image, record] : packed) EXPECT_EQ(PreloadRecord::load(image), record) << toUtf8(image);
  // Fixed values keep two equally wrong records from passing as equal.
  EXPECT_EQ(2u, packed[0].second.skins.size());
  EXPECT_EQ(12, packed[1].second.width);
  EXPECT_FALSE(packed[2].second.bHasAlpha);
}

}  // namespace
