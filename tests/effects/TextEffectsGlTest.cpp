// Message lines and speech bubbles from the built archives on the real OpenGL device, frames read
// back: a cutscene line in "fontLarge" half way through its pop-ups, and a style-0 bubble beside a
// mirrored style-1 bubble whose text reads as an unmirrored bubble's does. Needs an X display:
// tests/e2e/text_effects.sh runs these on a virtual X server with Mesa's software renderer; without
// DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AssetList.h"
#include "core/FileManager.h"
#include "core/ResourceManager.h"
#include "effects/Messenger.h"
#include "effects/SpeechBubble.h"
#include "render/FontCache.h"
#include "render/FontQuad.h"
#include "render/NinePatchFrame.h"
#include "render/Texture.h"
#include "support/GlyphPages.h"
#include "support/RenderTestSupport.h"

using namespace platform;

namespace {

constexpr D3DCOLOR BACKGROUND = 0xff203040u;
constexpr std::uint32_t OPAQUE_BACKGROUND = BACKGROUND | 0xff000000u;

class TextEffectsGlTest : public GlEngineTest {
 protected:
  TextEffectsGlTest() : GlEngineTest(u"text-effects-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltArchive();
    useBuiltArchive("1252");
    // In place of the engine's own table, which comes back for the shut-down.
    engineTable = std::exchange(engine->pLanguage, &texts);
    loadFont(u"fontSmall", u"gfx/font/1252/font-small-1.tga");
    loadFont(u"fontLarge", u"gfx/font/1252/font-large-1.tga");
    loadTexture(0, u"pellavin-edition/gfx/gui/game/speechbubble.tga", u"gui-game-speechBubble");
  }

  void TearDown() override {
    if (engine && engineTable) engine->pLanguage = std::exchange(engineTable, nullptr);
    GlEngineTest::TearDown();
  }

  FontQuad& font(std::size_t i) { return *loadedFonts.at(i); }

  // One frame on the background, drawn by the function.
  template <typename Draw>
  PixelImage frameOf(Draw draw) {
    beginLogicalFrame(BACKGROUND, true);
    draw();
    return finishFrame();
  }
  // The logical-screen pixel of the world point (x, y).
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x + 400, 240 - y); }
  // Where two frames differ inside the world rectangle [left, right) × [bottom, top), in world
  // units: x from left to right (exclusive), y from bottom to top (exclusive).
  struct Differences {
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    long count = 0;
    bool empty() const { return count == 0; }
  };
  Differences differences(const PixelImage& a, const PixelImage& b, int left, int right, int bottom, int top) const {
    Differences box;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x)
        if (worldPixel(a, x, y) != worldPixel(b, x, y)) {
          ++box.count;
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::min(box.bottom, y);
          box.top = std::max(box.top, y + 1);
        }
    return box;
  }

  FontTexts texts{u"1252", true};
  TextTable* engineTable = nullptr;  // the engine's own, while texts stand in for it
};

// "Chickens ahead!" pops up glyph after glyph: half a second in, the first half of the line is
// drawn and the rest not yet; a second later the whole line stands on its baseline.
TEST_F(TextEffectsGlTest, ACutsceneLineHalfWayThroughItsPopUps) {
  FontQuad& large = font(1);
  Messenger line;
  line.pFont = &large;
  line.position = Vector3f(0.0f, 100.0f, 0.0f);
  line.bAnimated = true;
  line.bRemoveWhenEmpty = false;
  const UString text = u"Chickens ahead!";
  line.setText(text, 3.0);
  const float width = large.getTextExtent(false, nullptr, 0, text).width;
  const int left = static_cast<int>(-width / 2), right = static_cast<int>(width / 2) + 1;
  // The pen x where glyph 8 starts: glyphs 8 to 14 start after 8/15 s.
  const int eighth = left + static_cast<int>(large.getTextExtent(true, nullptr, 0, text.substr(0, 8)).width);
  const auto empty = frameOf([] {});
  const auto run = [&](double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 32) line.tick(t, 1.0 / 32);
  };

  run(0.5);
  const PixelImage half = frameOf([&] { line.render(); });
  const Differences halfInk = differences(half, empty, -400, 400, -239, 241);
  ASSERT_FALSE(halfInk.empty());
  EXPECT_GE(halfInk.left, left - 2);
  EXPECT_LE(halfInk.right, eighth);
  EXPECT_LT(halfInk.right, right - width / 3) << "the end of the line shows already";

  run(1.0);
  const PixelImage whole = frameOf([&] { line.render(); });
  const Differences wholeInk = differences(whole, empty, -400, 400, -239, 241);
  EXPECT_LE(wholeInk.left, left + 2);
  EXPECT_GE(wholeInk.right, right - 4);
  EXPECT_LE(wholeInk.right, right + 1);
  // The line stands on y = 100 with the font's full height (TEXT_BOTTOM): its letters, none with a
  // descender, end on the font's baseline, the descenders' room above y = 100.
  const int baseline = 100 + large.fontHeight - large.fontBaseline;
  EXPECT_GE(wholeInk.bottom, baseline - 1);
  EXPECT_LE(wholeInk.bottom, baseline + 2);
  EXPECT_LE(wholeInk.top, 100 + large.fontHeight + 1);
  line.deleteChildren();
}

// A style-0 bubble on the left and a mirrored style-1 bubble on the right: each frame's tail points
// to its speaker, and the mirrored bubble's text is pixel for pixel the text of an unmirrored
// style-1 bubble over the same place, red words before blue ones.
TEST_F(TextEffectsGlTest, AMirroredBubbleReadsLeftToRight) {
  const UString text = u"\x1E{ff0000}Fire at \x1E{4080ff}will";
  SpeechBubble left(0);
  left.setPosition(-300.0f, 0.0f, 0.0f);
  left.setText(0.0f, u"Hello there", 0.0);
  SpeechBubble mirrored(1);
  mirrored.setText(0.0f, text, 0.0);
  const float w = mirrored.getFrame()->width, h = mirrored.getFrame()->height;
  mirrored.setPosition(200.0f, 0.0f, 0.0f);
  mirrored.setScale(-1.0f, 1.0f, 1.0f);
  SpeechBubble unmirrored(1);
  unmirrored.setText(0.0f, text, 0.0);
  unmirrored.setPosition(200.0f - w, 0.0f, 0.0f);
  const int frameLeft = static_cast<int>(200.0f - w), frameRight = 200, frameTop = static_cast<int>(h);

  // Without the soft shadow, so that a bubble's text is what its full drawing adds to its frame.
  graphics->bTextShadows = false;
  const PixelImage both = frameOf([&] {
    left.render();
    mirrored.render();
  });
  const PixelImage frames = frameOf([&] {
    left.Renderable::render();
    mirrored.Renderable::render();
  });
  const PixelImage plain = frameOf([&] { unmirrored.render(); });
  const PixelImage plainFrame = frameOf([&] { unmirrored.Renderable::render(); });

  // The style-0 bubble: its frame and its text, the tail in its bottom-left corner.
  const float leftWidth = left.getFrame()->width, leftHeight = left.getFrame()->height;
  EXPECT_FALSE(
      differences(both, frames, -300, -300 + static_cast<int>(leftWidth), 0, static_cast<int>(leftHeight)).empty());
  EXPECT_NE(OPAQUE_BACKGROUND,
            worldPixel(both, -300 + static_cast<int>(leftWidth) / 2, static_cast<int>(leftHeight) / 2));
  EXPECT_NE(OPAQUE_BACKGROUND, worldPixel(frames, -300 + 8, 6)) << "no tail at the bottom left";
  EXPECT_EQ(OPAQUE_BACKGROUND, worldPixel(frames, -300 + static_cast<int>(leftWidth) - 8, 6));

  // The mirrored frame: its tail at the bottom right, where the unmirrored one has none.
  EXPECT_NE(OPAQUE_BACKGROUND, worldPixel(frames, frameRight - 8, 6)) << "the frame is not mirrored";
  EXPECT_EQ(OPAQUE_BACKGROUND, worldPixel(frames, frameLeft + 8, 6));
  EXPECT_NE(OPAQUE_BACKGROUND, worldPixel(plainFrame, frameLeft + 8, 6));

  // Its text: the same pixels in the same places as the unmirrored bubble's.
  const Differences mirroredText = differences(both, frames, frameLeft, frameRight, 0, frameTop);
  const Differences plainText = differences(plain, plainFrame, frameLeft, frameRight, 0, frameTop);
  ASSERT_GT(plainText.count, 50);
  EXPECT_EQ(plainText.count, mirroredText.count);
  EXPECT_EQ(plainText.left, mirroredText.left);
  EXPECT_EQ(plainText.right, mirroredText.right);
  long differing = 0;
  for (int y = 0; y < frameTop; ++y)
    for (int x = frameLeft; x < frameRight; ++x) {
      const bool isText = worldPixel(plain, x, y) != worldPixel(plainFrame, x, y);
      if (isText && worldPixel(plain, x, y) != worldPixel(both, x, y)) ++differing;
    }
  EXPECT_EQ(0, differing) << "the mirrored bubble's text differs from the unmirrored one's";

  // Red before blue, left to right.
  const auto inkOf = [&](bool red) {
    long sum = 0, n = 0;
    for (int y = 0; y < frameTop; ++y)
      for (int x = frameLeft; x < frameRight; ++x) {
        const std::uint32_t p = worldPixel(both, x, y);
        if (worldPixel(frames, x, y) == p) continue;
        const int r = (p >> 16) & 255, b = p & 255;
        if (red ? r > 160 && b < 100 : b > 160 && r < 120) {
          sum += x;
          ++n;
        }
      }
    return n ? sum / n : 0;
  };
  const long redX = inkOf(true), blueX = inkOf(false);
  EXPECT_NE(0, redX);
  EXPECT_NE(0, blueX);
  EXPECT_LT(redX, blueX) << "the mirrored text reads right to left";
}

}  // namespace
