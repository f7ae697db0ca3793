// The credits and the hall of fame from the built archives on the real OpenGL device, in English,
// frames read back and kept in the test program's folder under "captures/": the credits 20 seconds
// in, whose lines fade out towards the top edge and have not yet faded in at the bottom, and the
// hall of fame with a fixture table, whose newest row alone is green. tests/e2e/scroll_text.sh runs
// these on a virtual X server with Mesa's software renderer; without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/AssetList.h"
#include "core/BasicLink.h"
#include "core/FileManager.h"
#include "frontend/ContextCredits.h"
#include "frontend/ContextHallOfFame.h"
#include "frontend/ContextScrollText.h"
#include "language/Language.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"

namespace {

constexpr platform::D3DCOLOR SCROLL_BACKGROUND = 0xff000818u;

class ScrollTextGlTest : public GlEngineTest {
 protected:
  ScrollTextGlTest() : GlEngineTest(u"scroll-text-gl.cfg.static") {}

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltScreens();
    globals = makeScreenGlobals(*this);
  }

  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  // One frame of the screen over the background, read back and kept as captures/<name>.tga.
  PixelImage capture(Context& screen, const char* name) {
    screen.tick(0.0, 0.0);
    beginLogicalFrame(SCROLL_BACKGROUND);
    screen.render();
    PixelImage frame = finishFrame();
    const std::filesystem::path folder = toUtf8(getExecutableFolder()) + "captures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame.saveTGA(fromUtf8((folder / (std::string(name) + ".tga")).string())));
    return frame;
  }
  // The logical-screen pixel of the world point (x, y) of an unmoved camera.
  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, x + 400, 240 - y); }
  static int brightness(std::uint32_t pixel) { return channelStep(pixel, SCROLL_BACKGROUND); }

  std::unique_ptr<Global> globals;
};

TEST_F(ScrollTextGlTest, TheCreditsTwentySecondsIn) {
  globals->gameConfiguration->detail = 1;
  ContextCredits credits;
  ContextScrollText& roll = *credits.scrollText;
  for (int i = 0; i < 40; ++i) roll.tickContents(0.5 * i, 0.5);
  const PixelImage frame = capture(credits, "credits-20s");

  // The roll's y = 0 is the screen's top row; row r of the screen shows y = -r.
  int brightestOpaque = 0, brightestFaded = 0, opaqueLines = 0, fadedLines = 0;
  for (BasicLink* link = roll.lines->firstChild; link; link = link->next) {
    const auto& label = *static_cast<const TextLabel*>(link);
    if (label.position.z != 0.0f || label.text.empty() || label.bHidden) continue;
    const int row = static_cast<int>(-label.position.y);
    int brightest = 0;
    for (int y = std::max(0, row - 6); y <= std::min(479, row + 6); ++y)
      for (int x = 0; x < 800; ++x) brightest = std::max(brightest, brightness(screenPixel(frame, x, y)));
    const int alpha = label.color.getAlpha();
    if (alpha == 255) {
      brightestOpaque = std::max(brightestOpaque, brightest);
      ++opaqueLines;
    } else if (alpha < 96) {
      brightestFaded = std::max(brightestFaded, brightest);
      ++fadedLines;
    }
  }
  ASSERT_GT(opaqueLines, 3) << "twenty seconds in, the roll fills the middle of the screen";
  ASSERT_GT(fadedLines, 0) << "and its first lines near the top are fading out";
  EXPECT_GT(brightestOpaque, 600) << "white text on the opaque lines";
  EXPECT_LT(brightestFaded, brightestOpaque / 2) << "the fading lines are dim";

  // Nothing shows in the last 32 rows, but the version in the corner.
  int bottomText = 0, cornerText = 0;
  for (int y = 448; y < 480; ++y)
    for (int x = 0; x < 800; ++x) (x < 400 ? bottomText : cornerText) += brightness(screenPixel(frame, x, y)) > 90;
  EXPECT_EQ(0, bottomText);
  EXPECT_GT(cornerText, 50) << "the version label";
}

TEST_F(ScrollTextGlTest, TheHallOfFameWithAFixtureTable) {
  auto& table = globals->gameConfiguration->highScores;
  const char16_t* names[] = {u"Ada Quill", u"",         u"Bo Lind", u"Cy Marsh", u"Dee Ross",
                             u"",          u"Eli Park", u"",        u"Fay Holt", u"Gus"};
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    table[i].name.store(names[i]);
    table[i].score = 1234567 - 111111 * i;
    table[i].wave = i == 0 ? ContextHallOfFame::WAVE_WON : 60 - 5 * i;
  }
  globals->highlightedHighScore = 3;
  ContextHallOfFame screen;
  const PixelImage frame = capture(screen, "hall-of-fame");

  // Text pixels of the table (x from -260 to 260, rows at y = 150 - 30 i): green ones only in row
  // 3, white ones in every row.
  int greenOutside = 0, greenInRow3 = 0, whiteInRow0 = 0, whiteInRow9 = 0;
  for (int y = -150; y <= 160; ++y)
    for (int x = -260; x <= 260; ++x) {
      const std::uint32_t p = worldPixel(frame, x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      const bool bGreen = g > 160 && g - b > 80;
      const bool bWhite = r > 160 && g > 160 && b > 160;
      const bool bRow3 = y > 60 - 30 && y <= 60 + 2;
      if (bGreen) (bRow3 ? greenInRow3 : greenOutside)++;
      if (bWhite && y > 150 - 30 && y <= 150 + 2) ++whiteInRow0;
      if (bWhite && y > -120 - 30 && y <= -120 + 2) ++whiteInRow9;
    }
  EXPECT_GT(greenInRow3, 100) << "the newest entry pulses in green";
  EXPECT_EQ(0, greenOutside);
  EXPECT_GT(whiteInRow0, 100);
  EXPECT_GT(whiteInRow9, 100);
}

}  // namespace
