/*
 * Tests how a texture is laid out, filled, released and refused, using small TGA files written to
 * a temporary folder. Constructing a Texture settles its size, its skins and, for an image over
 * the size limit, its tiles; with delayed loading the pixels are read at the first use(). Because
 * each pixel's colour is worked out from its position, reading a texel back shows which image
 * pixel landed there. Skins become a Quad, or a TiledQuad when the image is split. The expected
 * rectangles list left, top, bottom, right, with the last two exclusive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ErrorManager.h"
#include "core/WadWriter.h"
#include "platform/MemoryTexture.h"
#include "render/PreloadRecord.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "render/TiledQuad.h"
#include "runtime/XafMode.h"
#include "support/FileTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/RenderTestSupport.h"

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A pixel that tells its position: red x / 2, green y / 2, blue x + y, opaque.
std::uint32_t positionColor(int x, int y) {
  // The channels wrap at 256: (299, 3) gives red 149, green 1 and blue 302 - 256 = 46. Neighbours
  // along a row or a column differ by one in blue, so a shift of one pixel along either axis shows
  // up.
  return 0xff000000u | std::uint32_t((x / 2) & 0xff) << 16 | std::uint32_t((y / 2) & 0xff) << 8 |
         std::uint32_t((x + y) & 0xff);
}

std::vector<std::uint32_t> positionPixels(int width, int height) {
  // Row by row from the top, so pixel (x, y) is at index y × width + x.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(positionColor(x, y));
  return pixels;
}

class TextureTest : public RenderTest {
 protected:
  // Writes a TGA whose pixels tell their position, and optionally its skin definition file.
  UString writeImage(const std::string& name, int width, int height, const std::string& skinIni = {}) {
    // An existing file of the same name is replaced, which lets a test change an image after a
    // texture has read its size.
    testsupport::writeFile(folder.path() / name, imagetest::makeTga(width, height, positionPixels(width, height)));
    // The skin file is looked up under the image's full name with ".ini" added.
    if (!skinIni.empty()) testsupport::writeFile(folder.path() / (name + ".ini"), skinIni);
    return folder / name;
  }

  static D3DCOLOR texel(const Texture& texture, int x, int y) {
    // The cast yields null when there is no device texture, and the value returned then has an
    // alpha of 0xde, so it can't be mistaken for one of the opaque position colours.
    auto* memory = dynamic_cast<const MemoryTexture*>(texture.dxTexture.get());
    return memory ? memory->pixelAt(static_cast<UINT>(x), static_cast<UINT>(y)) : 0xdeadbeef;
  }

  static std::vector<Texture*> tilesOf(const Texture& texture) {
    // For a texture that was not split the list comes back empty.
    std::vector<Texture*> tiles;
    for (BasicLink* child = texture.pTileHolder->firstChild; child; child = child->next)
      tiles.push_back(static_cast<Texture*>(child));
    return tiles;
  }

  testsupport::TempFolder folder;
};

TEST_F(TextureTest, ImageTooWideIsSplitIntoTilesThatOverlapByAPixel) {
  const UString file = writeImage("wide.tga", 300, 200);
  Texture texture(0, file);
  EXPECT_EQ(256, texture.realWidth);
  EXPECT_EQ(256, texture.realHeight);
  EXPECT_EQ(nullptr, texture.dxTexture);  // nothing is made before the first use
  const std::vector<Texture*> tiles = tilesOf(texture);
  ASSERT_EQ(2u, tiles.size());
  // Tiles are 256 wide but start 254 apart, since a column on each side is kept for the border.
  // Column c of a tile thus shows image column start + c - 1.
  EXPECT_EQ(file + u"@(0,0)", tiles[0]->name);
  EXPECT_EQ(file + u"@(254,0)", tiles[1]->name);
  EXPECT_TRUE(tiles[1]->bAlphaBlend);

  ASSERT_EQ(1u, texture.skins.size());
  auto* tiled = dynamic_cast<TiledQuad*>(texture.skins[0].get());
  ASSERT_NE(nullptr, tiled);
  EXPECT_EQ(2, tiled->columns);
  EXPECT_EQ(1, tiled->rows);
  EXPECT_EQ(300.0f, tiled->width);
  EXPECT_EQ(200.0f, tiled->height);
  // The pieces start one pixel into each tile, past the neighbour's border column.
  EXPECT_EQ((Rect{1, 0, 200, 255}), tiled->tiles[0]->sourceRect);
  EXPECT_EQ((Rect{1, 0, 200, 47}), tiled->tiles[1]->sourceRect);
  EXPECT_EQ(tiles[1], tiled->tiles[1]->pTexture);

  // The first use of a tile fills every tile, edges repeated into the free borders.
  tiles[1]->use();
  ASSERT_NE(nullptr, tiles[0]->dxTexture);
  EXPECT_EQ(nullptr, texture.dxTexture);                   // the owner of tiles has none of its own
  EXPECT_EQ(positionColor(0, 0), texel(*tiles[0], 0, 0));  // left border: the image's first column
  EXPECT_EQ(positionColor(0, 7), texel(*tiles[0], 1, 7));
  EXPECT_EQ(positionColor(254, 199), texel(*tiles[0], 255, 199));  // the neighbour's first column
  EXPECT_EQ(positionColor(253, 3), texel(*tiles[1], 0, 3));        // this tile's left neighbour
  EXPECT_EQ(positionColor(254, 3), texel(*tiles[1], 1, 3));
  EXPECT_EQ(positionColor(299, 3), texel(*tiles[1], 46, 3));
  EXPECT_EQ(positionColor(299, 3), texel(*tiles[1], 47, 3));  // right border: the last column again
}

TEST_F(TextureTest, ImageTooTallAndWideFillsTheGridRowByRow) {
  const UString file = writeImage("big.tga", 300, 300);
  Texture texture(0, file);
  const std::vector<Texture*> tiles = tilesOf(texture);
  // Both directions are split here, so rows are shifted by one as well: texel (c, r) shows image
  // pixel (start x + c - 1, start y + r - 1).
  ASSERT_EQ(4u, tiles.size());
  EXPECT_EQ(file + u"@(254,254)", tiles[3]->name);
  auto& tiled = dynamic_cast<TiledQuad&>(*texture.skins[0]);
  EXPECT_EQ(300.0f, tiled.height);
  tiles[0]->use();
  EXPECT_EQ(0u, texel(*tiles[0], 0, 0));                   // corners are not filled;
  EXPECT_EQ(positionColor(0, 0), texel(*tiles[0], 1, 0));  // the top border repeats the first row
  EXPECT_EQ(positionColor(5, 0), texel(*tiles[0], 6, 1));
  // This corner is filled, unlike that of the first tile, because the image has a pixel there: 254
  // + 0 - 1 = 253.
  EXPECT_EQ(positionColor(253, 253), texel(*tiles[3], 0, 0));
  // 254 + 46 - 1 = 299 is the last row and column; one texel further, the border repeats it.
  EXPECT_EQ(positionColor(299, 299), texel(*tiles[3], 46, 46));
  EXPECT_EQ(positionColor(299, 299), texel(*tiles[3], 47, 46));
  EXPECT_EQ(positionColor(299, 299), texel(*tiles[3], 46, 47));
}

TEST_F(TextureTest, SkinsCrossingTileEdgesBecomeGridsOfPieces) {
  const UString file = writeImage("sheet.tga", 600, 100,
                                  "[Skin 0]\nleft=250\ntop=10\nwidth=20\nheight=30\n"
                                  "[Skin 1]\nleft=10\ntop=0\nwidth=31\nheight=5\norigin_adjust_x=3\n");
  Texture texture(0, file);
  ASSERT_EQ(3u, tilesOf(texture).size());  // steps of 254: 0, 254, 508
  auto& crossing = dynamic_cast<TiledQuad&>(*texture.skins[0]);
  EXPECT_EQ(2, crossing.columns);
  // The skin covers image columns 250 to 269. The first 4 lie in tile 0, at 250 + 1 = 251 up to
  // 255, and the other 16 in tile 1, from 1 up to 17.
  EXPECT_EQ((Rect{251, 10, 40, 255}), crossing.tiles[0]->sourceRect);
  EXPECT_EQ((Rect{1, 10, 40, 17}), crossing.tiles[1]->sourceRect);
  EXPECT_EQ(20.0f, crossing.width);
  // Once the image is split, even a skin that lies within one tile is a TiledQuad, of a single
  // piece.
  auto& inside = dynamic_cast<TiledQuad&>(*texture.skins[1]);
  EXPECT_EQ(1, inside.columns);
  EXPECT_EQ(31.0f, inside.width);
  // An odd size moves the origin by half a pixel, to the left in x and upwards in y, and the x
  // adjustment is subtracted.
  EXPECT_EQ(-0.5f - 3.0f, inside.origin.x);  // odd width, then the adjustment
  EXPECT_EQ(0.5f, inside.origin.y);
}

TEST_F(TextureTest, HalvingInsteadOfTiling) {
  const UString file = writeImage("halved.tga", 300, 200);
  Texture texture(Texture::TEXTURE_HALVE, file);
  EXPECT_EQ(2, texture.scaleFactor);
  // Halving doubles the image size that a 256 texture can hold, so no tiles are needed.
  EXPECT_EQ(512, texture.sourceWidth);
  ASSERT_EQ(1u, texture.skins.size());
  auto& quad = dynamic_cast<Quad&>(*texture.skins[0]);
  // The halved image fills 150 × 100 of the 256 × 256 texture: 150 / 256 and 100 / 256.
  EXPECT_EQ((UVRect{0.0f, 0.0f, 0.5859375f, 0.390625f}), quad.texCoords);
  EXPECT_EQ(300.0f, quad.width);  // skins keep the image's own pixels

  texture.use();
  EXPECT_EQ(2, texture.scaleFactor);
  EXPECT_EQ(512, texture.sourceWidth);
  // (0, 0) averages (0..1, 0..1); (10, 5) averages (20..21, 10..11).
  EXPECT_EQ(0xff000001u, texel(texture, 0, 0));
  // The four pixels have blue values 30, 31, 31 and 32, averaging 31, one more than that of (20,
  // 10); halving the coordinates makes red and green the same for all four.
  EXPECT_EQ(positionColor(20, 10) + 1, texel(texture, 10, 5));

  const Rect part{0, 0, 4, 4};
  try {
    // The temporary image lives until the end of this statement, long enough for the call.
    texture.copyImageData(*std::make_unique<MemoryImageFile>(4, 4), &part, nullptr);
    FAIL() << "a rectangle was copied into a halved texture";
  } catch (const FatalError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Statement: scaleFactor == 1"));
  }
}

TEST_F(TextureTest, SizesAndSkinsOfSmallImages) {
  const UString plain = writeImage("plain.tga", 31, 20);
  Texture texture(0, plain);
  EXPECT_EQ(256, texture.realWidth);
  EXPECT_EQ(256, texture.sourceWidth);
  ASSERT_EQ(1u, texture.skins.size());  // no skin definition file: one skin over the image
  auto& quad = dynamic_cast<Quad&>(*texture.skins[0]);
  EXPECT_EQ((Rect{0, 0, 20, 31}), quad.sourceRect);
  // The odd width moves the origin by half a pixel; the even height leaves it at 0.
  EXPECT_EQ(-0.5f, quad.origin.x);  // 31 wide, hq2x 1
  EXPECT_EQ(0.0f, quad.origin.y);
  EXPECT_TRUE(texture.bAlphaBlend);

  // A skin definition file with a gap stops loading with the ini file's error.
  const UString gap = writeImage("gap.tga", 8, 8,
                                 "[Skin 0]\nleft=0\ntop=0\nwidth=1\nheight=1\n"
                                 "[Skin 2]\nleft=0\ntop=0\nwidth=1\nheight=1\n");
  // The skins have to be numbered without gaps: once a [Skin 2] exists, the missing [Skin 1] is an
  // error and not the end of the list.
  try {
    Texture broken(0, gap);
    FAIL() << "a gap in the skin numbers was loaded";
  } catch (const FatalError& e) {
    EXPECT_EQ("Key 'left' could not be found in section 'Skin 1'.", std::string(e.what()));
  }
}

TEST_F(TextureTest, HighResolutionAssetsUseTheDoubledLimit) {
  // The fixture's engine is already running with other settings, so it is restarted with hq2x=2
  // before the texture is made.
  stopEngine();
  startEngine({},
              "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n"
              "[Graphics]\nditherDepth=15\nhq2x=2\n");
  const UString file = writeImage("hq.tga", 512, 512, "[Skin 0]\nleft=0\ntop=0\nwidth=100\nheight=51\n");
  Texture texture(0, file);
  // At hq2x 2 a texture may be 512 wide, so this image stays in one piece. In units it counts as
  // 512 / 2 = 256.
  EXPECT_EQ(512, texture.realWidth);
  EXPECT_EQ(256, texture.sourceWidth);
  EXPECT_TRUE(tilesOf(texture).empty());
  auto& quad = dynamic_cast<Quad&>(*texture.skins[0]);
  EXPECT_EQ((UVRect{0.0f, 0.0f, 100.0f / 512, 51.0f / 512}), quad.texCoords);
  EXPECT_EQ(50.0f, quad.width);     // the rectangle is in the file's pixels, the quad in units
  EXPECT_EQ(0.25f, quad.origin.y);  // half a pixel at hq2x 2
}

TEST_F(TextureTest, LargeTexturesSplitIntoLargeTiles) {
  const UString file = writeImage("large.tga", 600, 100);
  Texture texture(Texture::TEXTURE_LARGE, file);
  EXPECT_EQ(512, texture.realWidth);
  const std::vector<Texture*> tiles = tilesOf(texture);
  // Large tiles hold 512 pixels and so start 510 apart: 0 and 510.
  ASSERT_EQ(2u, tiles.size());
  EXPECT_EQ(512, tiles[0]->realWidth);
  tiles[0]->use();
  // The border shifts the columns here too: 510 - 1 = 509.
  EXPECT_EQ(positionColor(509, 50), texel(*tiles[0], 510, 50));
}

TEST_F(TextureTest, EmptyTexturesCoverTheRequestedSize) {
  Texture texture(100, 30, Texture::TEXTURE_KEEPSOURCE);
  // The texture is rounded up to 256 each way, but its one skin covers only the 100 × 30 asked
  // for.
  EXPECT_EQ(256, texture.realWidth);
  EXPECT_EQ(256, texture.realHeight);
  EXPECT_TRUE(texture.fileName.empty());
  MemoryImageFile* kept = texture.getSavedSourceData();
  EXPECT_EQ(256, kept->width);
  EXPECT_EQ(0u, kept->getPixels()[255 * 256 + 255]);
  auto& quad = dynamic_cast<Quad&>(*texture.skins[0]);
  EXPECT_EQ((Rect{0, 0, 30, 100}), quad.sourceRect);
  EXPECT_EQ(100.0f, quad.width);

  // The font cache's way: draw into the kept image, copy it in.
  kept->getPixels()[3 * 256 + 2] = 0xff123456;
  // Just row 3, columns 0 to 9, which includes the pixel set above.
  const Rect row{0, 3, 4, 10};
  texture.copyImageData(*kept, &row, nullptr);
  EXPECT_EQ(0xff123456u, texel(texture, 2, 3));

  // The source image is kept only with TEXTURE_KEEPSOURCE; asking for it without the flag is
  // fatal.
  Texture plain(16, 16, 0);
  EXPECT_THAT([&] { plain.getSavedSourceData(); },
              testing::ThrowsMessage<FatalError>(HasSubstr("Statement: pSavedSourceData != NULL")));
}

TEST_F(TextureTest, FrozenEngineReleasesTexturesAndTheNextUseReloadsThem) {
  const UString file = writeImage("reload.tga", 64, 32);
  Texture texture(0, file);
  // The counter is shared by all textures, so the test compares against its value at the start.
  const std::int64_t before = Texture::getTextureBytes();
  texture.use();
  // Four bytes for each pixel of the 256 × 256 texture, not of the 64 × 32 image in it.
  EXPECT_EQ(before + 4 * 256 * 256, Texture::getTextureBytes());
  EXPECT_EQ(positionColor(63, 31), texel(texture, 63, 31));

  // Pausing leaves the texture in place; freezing drops it and takes its bytes off the counter.
  // Going back to MODE_OK loads nothing by itself.
  xaf->changeXAFmode(MODE_PAUSED);
  EXPECT_NE(nullptr, texture.dxTexture);
  xaf->changeXAFmode(MODE_FROZEN);
  EXPECT_EQ(nullptr, texture.dxTexture);
  EXPECT_EQ(before, Texture::getTextureBytes());

  // The next use brings it back from the file.
  xaf->changeXAFmode(MODE_OK);
  EXPECT_EQ(nullptr, texture.dxTexture);
  texture.use();
  EXPECT_EQ(positionColor(63, 31), texel(texture, 63, 31));
  EXPECT_EQ(before + 4 * 256 * 256, Texture::getTextureBytes());
}

TEST_F(TextureTest, UnusedTexturesArePurgedAfterTwoFrames) {
  const UString file = writeImage("purge.tga", 8, 8);
  Texture texture(0, file);
  // The test sets the frame number by hand, since purge() compares it with the frame of the last
  // use. Used in frame 10, the texture survives frame 11 and is released in frame 12.
  xaf->frameNumber = 10;
  xaf->texturesUsed = 0;
  texture.use();
  texture.use();
  EXPECT_EQ(1, xaf->texturesUsed);  // counted once per frame
  EXPECT_EQ(256 * 256, xaf->texturePixelsUsed);
  xaf->frameNumber = 11;
  texture.purge();
  EXPECT_NE(nullptr, texture.dxTexture);
  xaf->frameNumber = 12;
  texture.purge();
  EXPECT_EQ(nullptr, texture.dxTexture);
}

TEST_F(TextureTest, SixteenBitBackBuffersGetDitheredImages) {
  const UString file = writeImage("dither.tga", 4, 4);
  // Set before the textures are made and used, so that the first is loaded for a 16-bit target;
  // TEXTURE_NODITHER exempts the second.
  graphics->backBufferBits = 16;
  Texture dithered(0, file), exact(Texture::TEXTURE_NODITHER, file);
  dithered.use();
  exact.use();
  EXPECT_EQ(positionColor(3, 3), texel(exact, 3, 3));
  bool bChanged = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The mask keeps the alpha and the low three bits of each colour; these must be 255 and
      // zero, which leaves five bits of colour.
      EXPECT_EQ(0xff000000u, texel(dithered, x, y) & 0xff070707u) << x << ", " << y;  // five bits a channel
      bChanged = bChanged || texel(dithered, x, y) != positionColor(x, y);
    }
  EXPECT_TRUE(bChanged);
}

TEST_F(TextureTest, WithoutDelayedLoadingTexturesAreResidentAtOnce) {
  // This has to be switched off before the constructor runs, because that is where the pixels are
  // then loaded.
  xaf->pFileManager->bEnableDelayedLoad = false;
  const UString file = writeImage("eager.tga", 8, 8);
  Texture texture(0, file);
  EXPECT_NE(nullptr, texture.dxTexture);
  EXPECT_EQ(positionColor(7, 7), texel(texture, 7, 7));
}

TEST_F(TextureTest, ImagesChangedBehindTheRecordAreRefused) {
  const UString file = writeImage("changed.tga", 8, 8);
  Texture texture(0, file);
  // The texture took 8x8 as the image's size when it was constructed. The file is read again at
  // the first use, and the new width of 9 no longer agrees.
  writeImage("changed.tga", 9, 8);
  EXPECT_THAT([&] { texture.use(); },
              testing::ThrowsMessage<FatalError>(HasSubstr("is 9x8, but its skin record says 8x8")));
}

TEST_F(TextureTest, FailedTextureCreationIsFatalWithTheCall) {
  Texture texture(8, 8, 0);
  // An empty texture has no file to load, so the failure can only come from creating it. The
  // expected message quotes the call's text with its argument names, so the two have to change
  // together.
  device->failNextCall("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_THAT([&] { texture.use(); },
              testing::ThrowsMessage<FatalError>(
                  HasSubstr("Statement: D3DXCreateTexture( xaf->pXafGraphics->dxDevice, realWidth, realHeight, 1, 0, "
                            "D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dxTexture)")));
}

}  // namespace

namespace {

TEST_F(TextureTest, FromTheArchivesOnlyTheStoredRecordGivesTheSkins) {
  const imagetest::Bytes image = imagetest::makeTga(40, 20, positionPixels(40, 20));
  PreloadRecord record = PreloadRecord::wholeImage(40, 20, true);
  // Left 4, top 2, width 10, height 6, then the origin adjustments 1 and -1. It follows the skin
  // that wholeImage already holds and so becomes skin 1.
  record.skins.push_back(PreloadRecord::Skin{4, 2, 10, 6, 1, -1});
  const ByteBuffer recordBytes = record.toBytes();
  WadWriter writer;
  writer.add(u"gfx/packed.tga", image.data(), image.size(), WadWriter::Compression::ZLIB);
  // The record goes under the image's name with ".ini.preload" added, where the texture finds it
  // in place of a skin file.
  writer.add(u"gfx/packed.tga.ini.preload", recordBytes.data(), recordBytes.length(), WadWriter::Compression::STORED);
  ASSERT_TRUE(writer.write(folder / "main.dat"));

  FileManager& files = *xaf->pFileManager;
  // The archive has to be in use before the texture is constructed, because the constructor
  // already needs the record.
  files.bUseWad = true;
  files.useWad(folder / "main.dat");
  Texture texture(0, u"gfx/packed.tga");
  ASSERT_EQ(2u, texture.skins.size());
  // Right is 4 + 10 = 14 and bottom 2 + 6 = 8.
  EXPECT_EQ((Rect{4, 2, 8, 14}), dynamic_cast<Quad&>(*texture.skins[1]).sourceRect);
  // Both sizes are even, so only the adjustments show: x is subtracted, 0 - 1, and y is added, 0 +
  // -1.
  EXPECT_EQ(-1.0f, texture.skins[1]->origin.x);
  EXPECT_EQ(-1.0f, texture.skins[1]->origin.y);
  texture.use();
  // The last pixel shows that the compressed image was unpacked to its end.
  EXPECT_EQ(positionColor(39, 19), texel(texture, 39, 19));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "gfx"));  // nothing came from the disk
}

}  // namespace
