// A laser flash and a zone warning ring drawn from the built main archive on the real OpenGL
// device, frames read back: along the beam and around the ring the art repeats (wrap addressing)
// and the places where u passes a whole repeat look like anywhere else. Needs an X display:
// tests/e2e/beam_effects.sh runs these on a virtual X server with Mesa's software renderer; without
// DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/ResourceManager.h"
#include "effects/LaserBeam.h"
#include "effects/WarningStrip.h"
#include "render/Context.h"
#include "render/FontQuad.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/SegmentedQuad.h"
#include "render/Texture.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

namespace {

constexpr double TAU = 2 * std::numbers::pi;

class BeamEffectsGlTest : public GlEngineTest {
 protected:
  BeamEffectsGlTest() : GlEngineTest(u"beam-effects-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    if (HasFatalFailure()) return;
    localRandomSeed() = 2024;
    addArt(Texture::TEXTURE_HALVE, u"gfx/laser.tga", u"laser");
    addArt(0, u"gfx/flareSmall.tga", u"flareSmall");
    addArt(Texture::TEXTURE_HALVE, u"gfx/warningstrip.tga", u"warningStrip");
    // The ring's label sits in its middle, far from the tape; any font serves.
    engineTable = std::exchange(engine->pLanguage, &texts);
    fontPage = makeUniformPage(96, 4, 10);
    font = std::make_unique<FontQuad>();
    font->addSourceTexture(fontPage.get(), u' ');
    font->updateScale();
    engine->pResourceManager->addResource(font.get(), u"fontSmallOutline");
  }

  void TearDown() override {
    context.deleteChildren();
    font.reset();
    fontPage.reset();
    art.clear();
    if (engine) engine->pLanguage = engineTable;
    GlEngineTest::TearDown();
  }

  Texture* addArt(std::int32_t flags, const UString& path, const UString& name) {
    art.push_back(std::make_unique<Texture>(flags, path));
    registerTextureAs(*engine->pResourceManager, *art.back(), name);
    return art.back().get();
  }

  static constexpr std::uint32_t BLACK = 0xff000000u;

  FontTexts texts;
  TextTable* engineTable = nullptr;
  Context context;
  std::vector<std::unique_ptr<Texture>> art;
  std::unique_ptr<Texture> fontPage;
  std::unique_ptr<FontQuad> font;
};

// A beam across the screen from x = -380 (screen column 20): its joins fall every repeat of the
// 256-texel strip, where the colour steps no more than between neighbouring columns inside a
// repeat, and a column looks like the one a repeat further on.
TEST_F(BeamEffectsGlTest, LaserBeamRepeatsItsStripWithoutSeams) {
  auto* beam = new LaserBeam(Vector3f(-380.0f, 0.0f, 0.0f), 760.0f, 0.0f, 0);
  context.addChild(beam);
  const float repeat = static_cast<float>(beam->beam->pTexture->sourceWidth);
  ASSERT_EQ(256.0f, repeat);
  const int height = static_cast<int>(beam->beam->height);
  const PixelImage frame = drawContext(context);
  // u is a whole number where x_world - (-380) = 380 + texelOffset + 256 k (see the pixel-exact mapping).
  std::vector<double> joins;
  for (int k = -2; k < 5; ++k) {
    const double x = -380.0 + 380.0 + beam->beam->texelOffset.x + repeat * k;
    if (x > -340.0 && x < 340.0) joins.push_back(400.0 + x);
  }
  ASSERT_GE(joins.size(), 2u);
  const int firstRow = 240 - height / 2 + 1, lastRow = 240 + height / 2 - 1;
  auto columnStep = [&](int x) {
    int sum = 0;
    for (int y = firstRow; y < lastRow; ++y) sum += channelStep(screenPixel(frame, x, y), screenPixel(frame, x + 1, y));
    return sum;
  };
  auto nearJoin = [&](int x) {
    return std::any_of(joins.begin(), joins.end(), [&](double j) { return std::fabs(x + 0.5 - j) < 2.5; });
  };
  int worstInside = 0;
  for (int x = 60; x < 740; ++x)
    if (!nearJoin(x)) worstInside = std::max(worstInside, columnStep(x));
  EXPECT_GT(worstInside, 0) << "nothing drawn along the beam";
  for (const double j : joins)
    for (int x = static_cast<int>(std::floor(j)) - 2; x <= static_cast<int>(std::floor(j)) + 1; ++x)
      EXPECT_LE(columnStep(x), worstInside) << "a seam at column " << x;
  // Wrap addressing: the strip comes round again one repeat further along.
  long periodic = 0, shifted = 0;
  for (int x = 60; x < 60 + 256; ++x)
    for (int y = firstRow; y < lastRow; ++y) {
      periodic += channelStep(screenPixel(frame, x, y), screenPixel(frame, x + 256, y));
      shifted += channelStep(screenPixel(frame, x, y), screenPixel(frame, x + 97, y));
    }
  EXPECT_LT(periodic * 4, shifted + 256) << "the strip does not repeat";
  EXPECT_NE(BLACK, screenPixel(frame, 400, 240)) << "the beam's middle is drawn";
}

// A ring of radius 200: around three circles in the tape, each sample against the one a quarter
// strip further; the pairs straddling the point where u wraps back to 0 (the ring's +x axis, here
// turned with the ring) differ no more than the others, and the tape shows all the way round.
TEST_F(BeamEffectsGlTest, WarningRingShowsItsTapeAllRoundWithoutASeam) {
  auto* ring = new WarningStrip(Vector3f(0.0f, 0.0f, 0.0f), 200.0f, UColor(0xffffffffu), u"ZONE");
  context.addChild(ring);
  ring->tick(0.0, 0.5);  // faded in; the drawn frame's tick reads alpha 255
  const PixelImage frame = drawContext(context);
  ASSERT_EQ(255, ring->color.getAlpha());
  const double wrapAngle = ring->rotation.z;
  const int quarters = static_cast<int>(WarningStrip::textureRepeats(200.0f) * 4.0f);
  ASSERT_EQ(19, quarters);
  const double quarter = TAU / quarters;
  const double band = findQuad(u"warningStrip:0")->height;
  const int samples = 1900;
  double across = 0, elsewhere = 0;
  int acrossCount = 0, elsewhereCount = 0, drawn = 0;
  for (const double r : {200.0 - band / 4, 200.0, 200.0 + band / 4})
    for (int i = 0; i < samples; ++i) {
      const double a = wrapAngle + TAU * i / samples - quarter / 2;
      auto sample = [&](double angle) {
        return screenPixel(frame, 400 + int(std::lround(r * std::cos(angle))),
                           240 - int(std::lround(r * std::sin(angle))));
      };
      const std::uint32_t here = sample(a), further = sample(a + quarter);
      drawn += here != BLACK;
      const int d = channelStep(here, further);
      if (std::floor((a - wrapAngle) / TAU) != std::floor((a + quarter - wrapAngle) / TAU)) {
        across += d;
        ++acrossCount;
      } else {
        elsewhere += d;
        ++elsewhereCount;
      }
    }
  ASSERT_GT(drawn, 3 * samples * 9 / 10) << "the ring is not drawn all round";
  ASSERT_GT(acrossCount, 0);
  EXPECT_LE(across / acrossCount, 1.5 * elsewhere / elsewhereCount + 8) << "a seam where the tape's u wraps";
}

}  // namespace
