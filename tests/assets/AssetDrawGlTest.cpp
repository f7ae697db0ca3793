// The built art on the real OpenGL device: the starfield tile repeated as the game repeats it, a
// button frame stretched as a nine-patch, a beam strip over three repeats, the ship's 16
// headings, the galaxy under the map scenes' route and the hazard tape around a warning ring,
// frames read back. Needs an X display:
// tests/e2e/asset_draw.sh runs these on a virtual X server with Mesa's software renderer; without
// DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "render/SegmentedQuad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "support/FileTestSupport.h"

using namespace platform;

namespace {

constexpr D3DCOLOR BACKGROUND = 0xff203040u;

class AssetDrawGlTest : public GlEngineTest {
 protected:
  AssetDrawGlTest() : GlEngineTest(u"asset-draw-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    if (HasFatalFailure()) return;
    ASSERT_EQ(800, graphics->viewport.width());
    ASSERT_EQ(480, graphics->viewport.height());
  }

  struct Draw {
    Skin* skin;
    float x, y;  // the skin's centre, logical units, y up
  };

  PixelImage drawFrame(const std::vector<Draw>& draws) {
    beginLogicalFrame(BACKGROUND);
    for (const Draw& draw : draws) {
      setWorldOffset(draw.x, draw.y);
      draw.skin->draw(UColor(0xffffffffu));
    }
    return finishFrame();
  }

  // The frame pixel at column x, row y of the logical screen (0, 0 its top-left pixel).
  std::uint32_t pixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x, y); }

  // The skin's origin placed on (x, y), as a renderable places it (logical units, y up).
  static Draw at(Skin* skin, float x, float y) { return {skin, x - skin->origin.x, y - skin->origin.y}; }

  // The pixels of the logical screen that differ from the background, row by row.
  std::vector<bool> drawnPixels(const PixelImage& frame) const {
    std::vector<bool> drawn(800 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) drawn[y * 800 + x] = pixel(frame, x, y) != (BACKGROUND | 0xff000000u);
    return drawn;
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
  void ninePatch(std::vector<Draw>& draws, Texture& texture, const PreloadRecord::Skin& skin, int l, int t, int r,
                 int b, float x, float y, float width, float height) {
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
      const int d = channelStep(pixel(frame, x, y), pixel(frame, x + 1, y));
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
      const int d = channelStep(pixel(frame, x, y), pixel(frame, x, y + 1));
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
  for (const Placed& placed : frames)
    ninePatch(draws, button, skin, l, t, r, b, placed.x, placed.y, placed.width, height);
  const PixelImage frame = drawFrame(draws);

  // The source pixel over the background as the device shows it: pixel centres fall on texel
  // corners (the renderer keeps Direct3D 9's convention), so each pixel is the mean of the four
  // texels around that corner, blended over the background.
  auto texel = [&](int x, int y) {
    x = (x + source.width) % source.width;
    y = (y + source.height) % source.height;
    return source.getPixels()[static_cast<std::size_t>(y) * source.width + x];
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
      out |= static_cast<std::uint32_t>(std::lround(premultiplied[c] + ((BACKGROUND >> (8 * c)) & 255) * (1 - alpha)))
             << (8 * c);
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
      for (int x = 1; x < l; ++x)
        worst = std::max(worst, channelStep(pixel(frame, left + x, top + y), expected(skin.left + x, skin.top + y)));
    for (int y = 1; y < t; ++y)
      for (int x = 0; x < r; ++x)
        worst = std::max(worst, channelStep(pixel(frame, right - r + x, top + y),
                                            expected(skin.left + skin.width - r + x, skin.top + y)));
    for (int y = 0; y < b; ++y)
      for (int x = 1; x < l; ++x)
        worst = std::max(worst, channelStep(pixel(frame, left + x, bottom - b + y),
                                            expected(skin.left + x, skin.top + skin.height - b + y)));
    for (int y = 0; y < b; ++y)
      for (int x = 0; x < r; ++x)
        worst = std::max(worst, channelStep(pixel(frame, right - r + x, bottom - b + y),
                                            expected(skin.left + skin.width - r + x, skin.top + skin.height - b + y)));
    EXPECT_LE(worst, 24) << "a corner drawn stretched or misplaced (sum of channel differences)";
    // Inside the frame, between the corners, the stretched middle is drawn: not the background.
    EXPECT_NE(BACKGROUND, pixel(frame, (left + right) / 2, (top + bottom) / 2));
  }
}

// A beam strip drawn texel-exact over three repeats, as the beams draw it with wrap addressing:
// across the two joins the colour steps no more than between the strip's own columns.
TEST_F(AssetDrawGlTest, LaserStripRepeatsWithoutSeams) {
  Texture laser(2, u"gfx/laser.tga");
  ASSERT_EQ(4u, laser.skins.size());
  auto* strip = dynamic_cast<Quad*>(laser.skins[0].get());
  ASSERT_NE(nullptr, strip);
  ASSERT_EQ(256, strip->sourceRect.width());
  const int top = strip->sourceRect.top, height = strip->sourceRect.bottom - strip->sourceRect.top;
  auto beam = std::make_unique<Quad>();
  beam->pTexture = &laser;
  beam->bPixelExact = true;
  // One local unit per texel: x from -384 to 384 reads u 0 to 3 strips; y reads the skin's rows.
  beam->texelOffset = Vector3f(-384.0f, -(top + height / 2.0f), 0.0f);
  beam->setSize(768.0f, static_cast<float>(height));
  quads.push_back(std::move(beam));
  const PixelImage frame = drawFrame({{quads.back().get(), 0, 0}});
  // Screen columns 16 to 783; the joins fall between 271|272 and 527|528.
  const int firstRow = 240 - height / 2, lastRow = 240 + height / 2;
  auto columnStep = [&](int x) {
    int sum = 0;
    for (int y = firstRow; y < lastRow; ++y) sum += channelStep(pixel(frame, x, y), pixel(frame, x + 1, y));
    return sum;
  };
  int worstInside = 0;
  for (int x = 17; x + 2 < 783; ++x)
    if (x != 271 && x != 527) worstInside = std::max(worstInside, columnStep(x));
  EXPECT_GT(worstInside, 0) << "nothing drawn";
  EXPECT_LE(columnStep(271), worstInside) << "a seam at the first join";
  EXPECT_LE(columnStep(527), worstInside) << "a seam at the second join";
  EXPECT_NE(BACKGROUND, pixel(frame, 400, 240) | 0xff000000u) << "the beam's middle is drawn";
}

// The 16 headings of the turning ship, each drawn at its own place: every frame shows a hull of
// some size, and its ink's weight sits on the frame's middle at every heading (the ship turns
// about it, so the game can place any frame on the ship's position).
TEST_F(AssetDrawGlTest, Spaceship360HeadingsAreDrawnAndCentred) {
  Texture ship(0, u"gfx/spaceship360.tga");
  ASSERT_GE(ship.skins.size(), 16u);
  std::vector<Draw> draws;
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(64.0f, ship.skins[i]->width);
    ASSERT_EQ(64.0f, ship.skins[i]->height);
    draws.push_back({ship.skins[i].get(), -350.0f + 100.0f * (i % 8), i < 8 ? 110.0f : -110.0f});
  }
  const PixelImage frame = drawFrame(draws);
  const std::uint32_t background = BACKGROUND | 0xff000000u;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("heading " + std::to_string(i));
    const int cx = 400 - 350 + 100 * (i % 8), cy = i < 8 ? 130 : 350;
    double sumX = 0, sumY = 0, weight = 0;
    int outside = 0;
    for (int y = cy - 45; y < cy + 45; ++y)
      for (int x = cx - 45; x < cx + 45; ++x) {
        const int d = channelStep(pixel(frame, x, y), background);
        if (d == 0) continue;
        if (std::abs(x - cx) > 33 || std::abs(y - cy) > 33) ++outside;
        // Coverage, not brightness: the lit and the shaded side of the hull weigh the same.
        const double ink = std::min(d, 48) / 48.0;
        sumX += ink * (x + 0.5);
        sumY += ink * (y + 0.5);
        weight += ink;
      }
    EXPECT_EQ(0, outside) << "ink outside the frame";
    ASSERT_GT(weight, 600.0) << "an empty heading";
    const double distance = std::hypot(sumX / weight - cx, sumY / weight - cy);
    EXPECT_LE(distance, 2.5) << "the hull's weight off the frame's middle by " << sumX / weight - cx << ", "
                             << sumY / weight - cy;
  }
}

// The 25 chickens as the game layers them (wings behind the body, the shut eyes over it), each
// part also drawn alone: the shut eyes fall on the body's head, the wings show beyond the body on
// both sides, and the layered chicken shows the wings and the shut eyes.
TEST_F(AssetDrawGlTest, ChickensWithWingsAndBlinkLineUp) {
  Texture bodies(0, u"pellavin-edition/gfx/chickenBody.tga");
  Texture wings(0, u"gfx/chickenWings.tga");
  Texture blink(0, u"pellavin-edition/gfx/chickenBlink.tga");
  ASSERT_EQ(25u, bodies.skins.size());
  ASSERT_GE(wings.skins.size(), 2u);
  ASSERT_GE(blink.skins.size(), 1u);
  auto place = [](int i) { return std::pair{-350.0f + (i % 9) * 85.0f, 160.0f - (i / 9) * 150.0f}; };
  std::vector<Draw> bodyDraws, wingDraws, blinkDraws, layered;
  for (int i = 0; i < 25; ++i) {
    const auto [x, y] = place(i);
    Skin* wing = wings.skins[i % wings.skins.size()].get();
    bodyDraws.push_back(at(bodies.skins[i].get(), x, y));
    wingDraws.push_back(at(wing, x, y));
    blinkDraws.push_back(at(blink.skins[0].get(), x, y));
    for (Skin* skin : {wing, bodies.skins[i].get(), blink.skins[0].get()}) layered.push_back(at(skin, x, y));
  }
  const std::vector<bool> body = drawnPixels(drawFrame(bodyDraws));
  const std::vector<bool> wing = drawnPixels(drawFrame(wingDraws));
  const std::vector<bool> shut = drawnPixels(drawFrame(blinkDraws));
  const PixelImage bodyFrame = drawFrame(bodyDraws);
  const PixelImage layeredFrame = drawFrame(layered);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE("chickenBody:" + std::to_string(i));
    const auto [cx, cy] = place(i);
    const int left = int(cx) + 400 - 42, top = 240 - int(cy) - 40;
    int blinkPixels = 0, blinkOnBody = 0, wingLeft = 0, wingRight = 0, changed = 0;
    int bodyLeft = 800, bodyRight = -1;
    for (int y = top; y < top + 80; ++y)
      for (int x = left; x < left + 84; ++x) {
        const int k = y * 800 + x;
        if (body[k]) bodyLeft = std::min(bodyLeft, x), bodyRight = std::max(bodyRight, x);
        if (shut[k]) ++blinkPixels, blinkOnBody += body[k];
        if (pixel(layeredFrame, x, y) != pixel(bodyFrame, x, y)) ++changed;
      }
    for (int y = top; y < top + 80; ++y)
      for (int x = left; x < left + 84; ++x) {
        if (!wing[y * 800 + x]) continue;
        wingLeft += x < bodyLeft;
        wingRight += x > bodyRight;
      }
    ASSERT_GT(blinkPixels, 10) << "the shut eyes are drawn";
    EXPECT_EQ(blinkPixels, blinkOnBody) << "the shut eyes lie on the body";
    EXPECT_GT(wingLeft, 20) << "a wing shows left of the body";
    EXPECT_GT(wingRight, 20) << "a wing shows right of the body";
    EXPECT_GT(changed, blinkPixels) << "the layered chicken shows its wings and shut eyes";
  }
}

// The clothes boss with every garment on: each garment's drawn pixels lie on the bare boss (naked
// body, head, wing and foot), placed by the skins' origins alone; the gloved wing and the booted
// foot, drawn instead of the bare ones in their layouts, cover what they replace.
TEST_F(AssetDrawGlTest, ClothesBossGarmentsLieOnTheBody) {
  Texture naked(0, u"gfx/bossclothes_naked.tga");
  Texture boss(0, u"pellavin-edition/gfx/chickenboss.tga");
  Texture head(0, u"gfx/chickenbosshead.tga");
  Texture wing(2, u"gfx/chickenbosswing.tga");
  ASSERT_EQ(2u, boss.skins.size());
  wing.skins[0]->setAnchor(4);
  const float x = 0, y = 40;
  const std::vector<Draw> bare = {at(wing.skins[0].get(), x, y), at(boss.skins[1].get(), x, y),
                                  at(naked.skins[0].get(), x, y), at(head.skins[0].get(), x, y - 2)};
  const std::vector<bool> body = drawnPixels(drawFrame(bare));
  const char* garments[] = {"gloves", "scarf", "boots", "cap", "pants", "coat", "shirt", "underwear", "undershirt"};
  std::vector<std::unique_ptr<Texture>> textures;
  for (const char* garment : garments) {
    SCOPED_TRACE(garment);
    const bool gloves = std::string(garment) == "gloves";
    textures.push_back(
        std::make_unique<Texture>(gloves ? 2 : 0, fromUtf8(std::string("gfx/bossclothes_") + garment + ".tga")));
    Skin* skin = textures.back()->skins[0].get();
    if (gloves) skin->setAnchor(4);
    const Draw draw = at(skin, x, y);
    const std::vector<bool> worn = drawnPixels(drawFrame({draw}));
    int pixels = 0, onBody = 0;
    for (std::size_t k = 0; k < worn.size(); ++k)
      if (worn[k]) ++pixels, onBody += body[k];
    ASSERT_GT(pixels, 100) << "the garment is drawn";
    if (gloves || std::string(garment) == "boots") {
      // Drawn instead of the bare wing or foot: it covers the part it replaces.
      const std::vector<bool> part = drawnPixels(drawFrame({bare[gloves ? 0 : 1]}));
      int partPixels = 0, covered = 0;
      for (std::size_t k = 0; k < part.size(); ++k)
        if (part[k]) ++partPixels, covered += worn[k];
      ASSERT_GT(partPixels, 50);
      EXPECT_GE(covered * 4, partPixels * 3) << "three quarters of the bare part lie under the garment";
      EXPECT_GT(onBody, 0) << "the garment overlaps the boss";
    } else {
      EXPECT_GE(onBody * 4, pixels * 3) << "three quarters of the garment lie on the boss";
    }
  }
}

// The galaxy as the map scenes show it, centred on the origin at scale 1, with the 17 points of
// the hero's route marked as the scenes lay them out (design units, x × 3.125, y × 2.5): every
// point falls on the galaxy's lit disc, and every marker shows.
TEST_F(AssetDrawGlTest, GalaxyLightsEveryPointOfTheRoute) {
  Texture galaxy(0, u"gfx/galaxy.jpg");
  Texture marker(0, u"gfx/gui/game/mapMarker.tga");
  ASSERT_EQ(1u, galaxy.skins.size());
  ASSERT_GE(marker.skins.size(), 1u);
  const float route[17][2] = {{100, 75},  {37, 60},   {106, 56}, {15, -17},  {7, 50},          {47, -21},
                              {-10, -43}, {-100, 10}, {-54, 32}, {-11, 63},  {-62, -8},        {11, 13},
                              {71, 18},   {82, -57},  {-4, -68}, {-50, -83}, {-96.8f, -62.72f}};
  const PixelImage alone = drawFrame({at(galaxy.skins[0].get(), 0, 0)});
  std::vector<Draw> draws = {at(galaxy.skins[0].get(), 0, 0)};
  for (const auto& point : route) draws.push_back(at(marker.skins[0].get(), point[0] * 3.125f, point[1] * 2.5f));
  const PixelImage marked = drawFrame(draws);
  // Brightness: the sum of the three channels, averaged over a 7 × 7 patch.
  auto brightness = [&](const PixelImage& frame, int cx, int cy) {
    int sum = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x) {
        const std::uint32_t p = pixel(frame, x, y);
        sum += int(p & 255) + int((p >> 8) & 255) + int((p >> 16) & 255);
      }
    return sum / 49;
  };
  // The dark space around the disc, in the screen's corners, as the reference.
  int space = 0;
  for (auto [x, y] : {std::pair{8, 8}, std::pair{791, 8}, std::pair{8, 471}, std::pair{791, 471}})
    space = std::max(space, brightness(alone, x, y));
  EXPECT_LE(space, 40) << "the galaxy's corners are not dark space";
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE("route point " + std::to_string(i + 1));
    const int x = 400 + int(std::lround(route[i][0] * 3.125f)), y = 240 - int(std::lround(route[i][1] * 2.5f));
    EXPECT_GE(brightness(alone, x, y), std::max(90, 3 * space)) << "the point lies on dark space";
    EXPECT_NE(pixel(alone, x, y), pixel(marked, x, y)) << "the marker does not show";
  }
}

// The hazard tape around a warning ring of radius 200, laid out as the warning ring lays it: 64
// segments, the strip repeated once per 256 units of circumference in quarter steps, the band
// centred on the radius. Along the ring the tape repeats every quarter strip, across the point
// where the texture's u wraps back to 0 (the positive x axis) as much as anywhere else.
TEST_F(AssetDrawGlTest, WarningStripRingShowsNoSeam) {
  Texture tape(2, u"gfx/warningstrip.tga");
  ASSERT_GE(tape.skins.size(), 1u);
  auto* strip = dynamic_cast<Quad*>(tape.skins[0].get());
  ASSERT_NE(nullptr, strip);
  ASSERT_EQ(256, strip->sourceRect.width());
  const float radius = 200, height = strip->height;
  const int quarters = static_cast<int>(2 * 3.14159265f * radius / 64);
  auto ring = std::make_unique<SegmentedQuad>();
  ring->segmentCount = 64;
  ring->vertexBuffer.resize(2 * 64 + 2);
  ring->setSkinRing(strip, quarters / 4.0f);
  ring->layoutRing(radius + height / 2, radius - height / 2);
  const PixelImage frame = drawFrame({{ring.get(), 0, 0}});
  // Samples along three circles inside the band; each against the one a quarter strip further.
  const int samples = 19 * 100;
  const double quarter = 2 * 3.14159265358979 / quarters;
  double across = 0, elsewhere = 0;
  int acrossCount = 0, elsewhereCount = 0, drawn = 0;
  for (const double r : {double(radius - height / 4), double(radius), double(radius + height / 4)})
    for (int i = 0; i < samples; ++i) {
      const double a = 2 * 3.14159265358979 * i / samples - quarter / 2;
      auto sample = [&](double angle) {
        return pixel(frame, 400 + int(std::lround(r * std::cos(angle))), 240 - int(std::lround(r * std::sin(angle))));
      };
      const std::uint32_t here = sample(a), further = sample(a + quarter);
      drawn += here != (BACKGROUND | 0xff000000u);
      const int d = channelStep(here, further);
      // The pair straddles the wrap when a whole turn lies between its two angles.
      const double turn = 2 * 3.14159265358979;
      if (std::floor(a / turn) != std::floor((a + quarter) / turn)) {
        across += d;
        ++acrossCount;
      } else {
        elsewhere += d;
        ++elsewhereCount;
      }
    }
  ASSERT_GT(drawn, 3 * samples * 9 / 10) << "the ring is not drawn";
  ASSERT_GT(acrossCount, 0);
  EXPECT_LE(across / acrossCount, 1.5 * elsewhere / elsewhereCount + 8) << "a seam where the tape's u wraps";
}

}  // namespace
