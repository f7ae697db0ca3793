// The transition overlay on the real OpenGL device, frames read back: fully wound it covers the
// whole viewport black, at rest it leaves the screen as it was. Needs an X display:
// tests/e2e/backdrop.sh runs these on a virtual X server with Mesa's software renderer; without DISPLAY
// they are skipped.

#include <gtest/gtest.h>

#include "frontend/TransitionOverlay.h"
#include "render/Context.h"
#include "support/GlEngineTest.h"

namespace {

constexpr std::uint32_t SCREEN = 0xff3060a0u;

class TransitionOverlayGlTest : public GlEngineTest {
 protected:
  TransitionOverlayGlTest() : GlEngineTest(u"transition-overlay-gl.cfg.static") {}

  // The layer cleared to SCREEN, then the overlay at that progress drawn over it.
  PixelImage drawAt(float progress) {
    Context layer;
    layer.clearColor = UColor(SCREEN);
    auto* overlay = new TransitionOverlay;
    overlay->progress = overlay->target = progress;
    layer.addChild(overlay);
    return drawContext(layer);
  }

  // The pixels of the viewport other than the colour.
  int countOtherThan(const PixelImage& frame, std::uint32_t color) const {
    int count = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) count += screenPixel(frame, x, y) != color;
    return count;
  }
};

TEST_F(TransitionOverlayGlTest, FullyWoundItCoversTheViewportAndAtRestLeavesIt) {
  EXPECT_EQ(0, countOtherThan(drawAt(1.0f), 0xff000000u));
  EXPECT_EQ(0, countOtherThan(drawAt(0.0f), SCREEN));
  // Half way the arms are in but the screen still shows between them.
  const PixelImage half = drawAt(0.5f);
  EXPECT_GT(countOtherThan(half, SCREEN), 0);
  EXPECT_GT(countOtherThan(half, 0xff000000u), 0);
}

}  // namespace
