// The built art on the real OpenGL device: the starfield tile repeated as the game repeats it, and
// a button frame stretched as a nine-patch, frames read back. Needs an X display:
// tests/e2e/asset_draw.sh runs these under xvfb-run with Mesa's software renderer; without
// DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "../support/DisplayWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/FileTestSupport.h"
#include "core/AssetList.h"
#include "core/FileManager.h"
#include "core/MemoryIniFile.h"
#include "core/PlatformUtils.h"
#include "core/SourceData.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "render/MemoryImageFile.h"
#include "render/PreloadRecord.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

using namespace platform;

namespace {

constexpr D3DCOLOR BACKGROUND = 0xff203040u;

int step(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
  return sum;
}

class AssetDrawGlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { window = openSuiteWindow("AssetDrawGlTest", &setUpError); }
  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; tests/e2e/asset_draw.sh runs this under xvfb-run";
    ASSERT_NE(nullptr, window) << setUpError;
    const UString archive = getExecutableFolder() + fromUtf8(AssetList::archiveFileName("main", 1));
    ASSERT_TRUE(std::filesystem::exists(toUtf8(archive))) << toUtf8(archive) << " is not built (the assets target)";
    std::remove(toUtf8(getUserConfigPath()).c_str());
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
    engine->pFileManager->useWad(archive);
    // A window of the logical screen's own size: one unit is one pixel.
    engine->pConfig->setBool(u"XafGraphics", u"bFullScreen", false);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeWidth", 800);
    engine->pConfig->setInt(u"XafGraphics", u"videoModeHeight", 480);
    XafGraphicsSetup setup;
    setup.config = engine->pConfig;
    setup.window = window;
    setup.requestReset = [] {};
    graphics = std::make_unique<XafGraphics>(setup);
    engine->pXafGraphics = graphics.get();
    ASSERT_EQ(800, graphics->viewport.width());
    ASSERT_EQ(480, graphics->viewport.height());
  }

  void TearDown() override {
    if (engine) engine->pXafGraphics = nullptr;
    graphics.reset();
    engine.reset();
    std::remove(toUtf8(staticPath).c_str());
  }

  struct Draw {
    Skin* skin;
    float x, y;  // the skin's centre, logical units, y up
  };

  PixelImage drawFrame(const std::vector<Draw>& draws) {
    XafGraphics& g = *graphics;
    EXPECT_EQ(D3D_OK, g.testCooperativeLevel());
    g.beginFrame();
    g.dxDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0);
    D3DMATRIX projection{};
    projection.m[0][0] = 2.0f / 800.0f;
    projection.m[1][1] = 2.0f / 480.0f;
    projection.m[2][2] = 1.0f;
    projection.m[3][3] = 1.0f;
    g.dxDevice->SetTransform(D3DTS_PROJECTION, &projection);
    for (const Draw& draw : draws) {
      D3DMATRIX world{};
      for (int i = 0; i < 4; ++i) world.m[i][i] = 1.0f;
      world.m[3][0] = draw.x;
      world.m[3][1] = draw.y;
      g.dxDevice->SetTransform(D3DTS_WORLD, &world);
      draw.skin->draw(UColor(0xffffffffu));
    }
    g.endFrame();
    std::optional<PixelImage> frame = g.captureBackBuffer();
    g.flip();
    EXPECT_TRUE(frame.has_value());
    return frame ? *frame : PixelImage();
  }

  // The frame pixel at column x, row y of the logical screen (0, 0 its top-left pixel).
  std::uint32_t pixel(const PixelImage& frame, int x, int y) const {
    return frame.at(graphics->viewport.left + x, graphics->viewport.top + y) | 0xff000000u;
  }

  // A quad over the source rectangle of the texture, sized to width × height.
  Quad* patch(Texture& texture, int left, int top, int right, int bottom, float width, float height) {
    auto quad = std::make_unique<Quad>();
    quad->pTexture = &texture;
    quad->setSourceRect(Rect{left, top, bottom, right});
    quad->setSize(width, height);
    quads.push_back(std::move(quad));
    return quads.back().get();
  }

  // The nine quads of a frame of width × height with its top-left corner at (x, y) (logical,
  // y up), cut from the skin with the unstretched borders.
  void ninePatch(std::vector<Draw>& draws, Texture& texture, const PreloadRecord::Skin& skin, int l, int t, int r, int b,
                 float x, float y, float width, float height) {
    const int xs[4] = {skin.left, skin.left + l, skin.left + skin.width - r, skin.left + skin.width};
    const int ys[4] = {skin.top, skin.top + t, skin.top + skin.height - b, skin.top + skin.height};
    const float ws[3] = {float(l), width - l - r, float(r)};
    const float hs[3] = {float(t), height - t - b, float(b)};
    float top = y;
    for (int row = 0; row < 3; ++row) {
      float left = x;
      for (int column = 0; column < 3; ++column) {
        if (ws[column] > 0 && hs[row] > 0)
          draws.push_back({patch(texture, xs[column], ys[row], xs[column + 1], ys[row + 1], ws[column], hs[row]),
                           left + ws[column] / 2, top - hs[row] / 2});
        left += ws[column];
      }
      top -= hs[row];
    }
  }

  static inline Window* window = nullptr;
  static inline std::string setUpError;
  FakeClock clock;
  UString staticPath = getUserDataFolder() + u"asset-draw-gl.cfg.static";
  std::unique_ptr<Xaf> engine;
  std::unique_ptr<XafGraphics> graphics;
  std::vector<std::unique_ptr<Quad>> quads;
};

// Nine tiles edge to edge, each reaching from its grid point to the next one right and up, as the
// starfield repeats its skin: along rows and columns across the tile borders the colour steps no
// more than between neighbours inside a tile.
TEST_F(AssetDrawGlTest, StarfieldTilesMeetWithoutSeams) {
  Texture starfield(0, u"gfx/starfield.jpg");
  ASSERT_EQ(1u, starfield.skins.size());
  Skin* tile = starfield.skins[0].get();
  const float side = tile->width;
  ASSERT_EQ(254.0f, side);
  std::vector<Draw> draws;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) draws.push_back({tile, i * side, j * side});
  const PixelImage frame = drawFrame(draws);
  // Tile borders at x = ±127 and y = ±127: columns 273 and 527, rows 113 and 367 start tiles.
  double interior = 0;
  int interiorCount = 0;
  double across = 0;
  int acrossCount = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 10; x + 1 < 790; ++x) {
      const int d = step(pixel(frame, x, y), pixel(frame, x + 1, y));
      if (x + 1 == 273 || x + 1 == 527) {
        across += d;
        ++acrossCount;
      } else {
        interior += d;
        ++interiorCount;
      }
    }
  EXPECT_LE(across / acrossCount, interior / interiorCount) << "a seam between tiles side by side";
  across = interior = 0;
  acrossCount = interiorCount = 0;
  for (int x = 10; x < 790; ++x)
    for (int y = 0; y + 1 < 480; ++y) {
      const int d = step(pixel(frame, x, y), pixel(frame, x, y + 1));
      if (y + 1 == 113 || y + 1 == 367) {
        across += d;
        ++acrossCount;
      } else {
        interior += d;
        ++interiorCount;
      }
    }
  EXPECT_LE(across / acrossCount, interior / interiorCount) << "a seam between tiles one above the other";
  EXPECT_GT(interior, 0.0) << "nothing drawn";
}

// The dialog frame as a nine-patch with borders 25, 20, 20, 25 at two widths: the corners show
// the source's corner pixels unstretched at both widths.
TEST_F(AssetDrawGlTest, NinePatchButtonFrameKeepsItsCornersAtEveryWidth) {
  const std::string path = "pellavin-edition/gfx/gui/game/button.tga";
  Texture button(2, fromUtf8(path));
  SourceData bytes(0, fromUtf8(path));
  MemoryImageFile source(0, fromUtf8(path), reinterpret_cast<const std::uint8_t*>(bytes.data.data()),
                         static_cast<int>(bytes.data.length()));
  SourceData recordBytes(0, PreloadRecord::recordName(fromUtf8(path)));
  const PreloadRecord record = PreloadRecord::fromBytes(reinterpret_cast<const std::uint8_t*>(recordBytes.data.data()),
                                                        static_cast<int>(recordBytes.data.length()), u"button");
  ASSERT_GE(record.skins.size(), 3u);
  const PreloadRecord::Skin skin = record.skins[2];
  const int l = 25, t = 20, r = 20, b = 25;
  const float height = 100;
  struct Placed {
    float x, y, width;
  };
  const Placed frames[] = {{-300, 200, 180}, {-300, 60, 520}};
  std::vector<Draw> draws;
  for (const Placed& placed : frames) ninePatch(draws, button, skin, l, t, r, b, placed.x, placed.y, placed.width, height);
  const PixelImage frame = drawFrame(draws);

  // The source pixel over the background as the device shows it: pixel centres fall on texel
  // corners (the renderer keeps Direct3D 9's convention), so each pixel is the mean of the four
  // texels around that corner, blended over the background.
  auto texel = [&](int x, int y) {
    x = (x + source.width) % source.width;
    y = (y + source.height) % source.height;
    return source.pImageData[static_cast<std::size_t>(y) * source.width + x];
  };
  auto expected = [&](int sx, int sy) {
    double premultiplied[3] = {0, 0, 0}, alpha = 0;
    for (const std::uint32_t s : {texel(sx - 1, sy - 1), texel(sx, sy - 1), texel(sx - 1, sy), texel(sx, sy)}) {
      const double a = (s >> 24) / 255.0 / 4;
      alpha += a;
      for (int c = 0; c < 3; ++c) premultiplied[c] += ((s >> (8 * c)) & 255) * a;
    }
    std::uint32_t out = 0xff000000u;
    for (int c = 0; c < 3; ++c)
      out |= static_cast<std::uint32_t>(std::lround(premultiplied[c] + ((BACKGROUND >> (8 * c)) & 255) * (1 - alpha))) << (8 * c);
    return out;
  };
  for (const Placed& placed : frames) {
    SCOPED_TRACE("width " + std::to_string(int(placed.width)));
    const int left = int(placed.x) + 400, top = 240 - int(placed.y);
    const int right = left + int(placed.width), bottom = top + int(height);
    int worst = 0;
    // The four corners, each drawn pixel against its source pixels. The frame's first row and
    // column lie on the edge of its quads, which the same convention leaves to the pixels beside.
    for (int y = 1; y < t; ++y)
      for (int x = 1; x < l; ++x) worst = std::max(worst, step(pixel(frame, left + x, top + y), expected(skin.left + x, skin.top + y)));
    for (int y = 1; y < t; ++y)
      for (int x = 0; x < r; ++x)
        worst = std::max(worst, step(pixel(frame, right - r + x, top + y), expected(skin.left + skin.width - r + x, skin.top + y)));
    for (int y = 0; y < b; ++y)
      for (int x = 1; x < l; ++x)
        worst = std::max(worst, step(pixel(frame, left + x, bottom - b + y), expected(skin.left + x, skin.top + skin.height - b + y)));
    for (int y = 0; y < b; ++y)
      for (int x = 0; x < r; ++x)
        worst = std::max(worst, step(pixel(frame, right - r + x, bottom - b + y),
                                     expected(skin.left + skin.width - r + x, skin.top + skin.height - b + y)));
    EXPECT_LE(worst, 24) << "a corner drawn stretched or misplaced (sum of channel differences)";
    // Inside the frame, between the corners, the stretched middle is drawn: not the background.
    EXPECT_NE(BACKGROUND, pixel(frame, (left + right) / 2, (top + bottom) / 2));
  }
}

}  // namespace
