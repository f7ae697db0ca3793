// The front end's background from the built archive on the real OpenGL device, frame read back:
// its starfield covers the whole viewport, and across the borders of its tiles the colour steps no
// more than between neighbouring pixels inside a tile. Needs an X display: tests/e2e/backdrop.sh
// runs these on a virtual X server with Mesa's software renderer; without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include <memory>

#include "core/ResourceManager.h"
#include "effects/BackgroundStarfieldContext.h"
#include "render/Texture.h"
#include "support/GlEngineTest.h"

namespace {

class StarfieldGlTest : public GlEngineTest {
 protected:
  StarfieldGlTest() : GlEngineTest(u"starfield-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    if (HasFatalFailure()) return;
    ASSERT_EQ(800, graphics->viewport.width());
    ASSERT_EQ(480, graphics->viewport.height());
    // As the loader registers it.
    starfield = std::make_unique<Texture>(0, u"gfx/starfield.jpg");
    ASSERT_EQ(1u, starfield->skins.size());
    engine->pResourceManager->addResource(starfield->skins[0].get(), u"starfield:0");
  }
  void TearDown() override {
    starfield.reset();
    GlEngineTest::TearDown();
  }

  std::unique_ptr<Texture> starfield;
};

// The mean colour step between neighbours along rows (or columns), apart for the pairs that
// straddle a tile border and the others.
struct Steps {
  double across = 0, interior = 0;
  int acrossCount = 0, interiorCount = 0;
  void add(int step, bool bBorder) {
    (bBorder ? across : interior) += step;
    ++(bBorder ? acrossCount : interiorCount);
  }
  double meanAcross() const { return across / acrossCount; }
  double meanInterior() const { return interior / interiorCount; }
};

TEST_F(StarfieldGlTest, TheBackgroundCoversTheViewportWithoutSeamsBetweenTiles) {
  BackgroundStarfieldContext background;
  background.clearColor = UColor(CLEAR);
  const PixelImage frame = drawContext(background);

  int uncovered = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 800; ++x) uncovered += screenPixel(frame, x, y) == CLEAR;
  EXPECT_EQ(0, uncovered);

  // The camera at rest on the origin: tiles of 254 start at world x -254, 0 and 254 (screen
  // columns 146, 400 and 654) and at world y 0 (screen row 240 is the first row below it).
  const float side = starfield->skins[0]->width;
  ASSERT_EQ(254.0f, side);
  auto isColumnBorder = [](int x) { return x == 146 || x == 400 || x == 654; };
  Steps rows, columns;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x + 1 < 800; ++x)
      rows.add(channelStep(screenPixel(frame, x, y), screenPixel(frame, x + 1, y)), isColumnBorder(x + 1));
  for (int x = 0; x < 800; ++x)
    for (int y = 0; y + 1 < 480; ++y)
      columns.add(channelStep(screenPixel(frame, x, y), screenPixel(frame, x, y + 1)), y + 1 == 240);
  EXPECT_GT(rows.meanInterior(), 0.0) << "nothing drawn";
  EXPECT_LE(rows.meanAcross(), rows.meanInterior()) << "a seam between tiles side by side";
  EXPECT_LE(columns.meanAcross(), columns.meanInterior()) << "a seam between tiles one above the other";
}

}  // namespace
