// The career medals and statistics pages from the built archives on the real OpenGL device, in
// English, driven by engine turns on the fake clock with a scripted mouse, frames read back and
// kept in the test program's folder under "captures/": the medals of a profile with the counts 0,
// 1, 2 and 7 a second in (silhouettes, stacked copies, count marks), a medal pointed at with its
// name and hint, and the statistics page. tests/e2e/career_pages.sh runs these on a virtual X
// server with Mesa's software renderer; without DISPLAY they are skipped.

#include <gtest/gtest.h>

#include "support/GlEngineTest.h"

#include <filesystem>
#include <memory>
#include <string>

#include "career/CareerMedal.h"
#include "career/ContextCareerMedals.h"
#include "career/ContextCareerStatistics.h"
#include "career/ProfileManagerFile.h"
#include "language/Language.h"
#include "platform/ScriptedInputSystem.h"
#include "render/ContextManager.h"
#include "render/Global.h"
#include "render/Skin.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafInput.h"

namespace {

constexpr platform::D3DCOLOR PAGE_BACKGROUND = 0xff203040u;

class CareerPagesGlTest : public GlEngineTest {
 protected:
  CareerPagesGlTest() : GlEngineTest(u"career-pages-gl.cfg.static") {
    createInputSystem = [] { return std::make_unique<platform::ScriptedInputSystem>(); };
  }

  void SetUp() override {
    GlEngineTest::SetUp();
    if (setUpStopped()) return;
    useBuiltScreens();
    // As the loader makes it: every medal centred on its position.
    for (auto& skin : loadTexture(0, u"gfx/medals.tga", u"medals").skins) skin->setAnchor(5);
    loadTexture(0, u"gfx/gui/game/mousepointer.tga", u"mousePointer");
    globals = makeScreenGlobals(*this);
    root = globals->contextManager;
    root->clearColor = UColor(PAGE_BACKGROUND);
    globals->gameConfiguration->bFullScreen = false;
    profiles = dynamic_cast<ProfileManagerFile*>(globals->profileManager);
    ASSERT_NE(nullptr, profiles);
    while (profiles->getProfileCount() > 0) profiles->deleteProfile(0);
    profiles->addProfile(u"Ann");
    engine->frame(root);
  }

  void TearDown() override {
    globals.reset();
    if (engine) engine->pFrameDevice = nullptr;
    GlEngineTest::TearDown();
  }

  // The mouse at a world point, then the seconds in turns of a twentieth.
  void run(double seconds, float pointerX, float pointerY) {
    XafInput& input = *engine->pXafInput;
    input.setInputMode(1);
    input.setMousePosition(400.0f + pointerX, 240.0f + pointerY, 0.0f);
    for (int i = 0; i < static_cast<int>(seconds * 20.0); ++i) {
      clock.advanceSeconds(0.05);
      engine->frame(root);
    }
  }
  PixelImage capture(const char* name) {
    PixelImage frame = drawContext(*root);
    keepCapture(frame, name);
    return frame;
  }
  void closeTop() {
    root->getTop()->bFinished = true;
    engine->frame(root);
  }

  std::uint32_t worldPixel(const PixelImage& frame, int x, int y) const { return screenPixel(frame, 400 + x, 240 - y); }
  static int brightness(std::uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }
  // Pixels of the world rectangle [left, right) × [bottom, top) that pass the test.
  template <typename Test>
  int countPixels(const PixelImage& frame, int left, int right, int bottom, int top, Test test) const {
    int count = 0;
    for (int y = bottom; y < top; ++y)
      for (int x = left; x < right; ++x) count += test(worldPixel(frame, x, y));
    return count;
  }
  // Near-white text pixels.
  static bool isWhite(std::uint32_t p) { return brightness(p) > 600; }
  static bool isBackground(std::uint32_t p) { return channelStep(p, PAGE_BACKGROUND) < 12; }

  std::unique_ptr<Global> globals;
  ContextManager* root = nullptr;
  ProfileManagerFile* profiles = nullptr;
};

TEST_F(CareerPagesGlTest, TheMedalsOfAProfileASecondIn) {
  // The centre medal seven times, two trophies once and twice, the rest never.
  profiles->current().medalCounts[MEDAL_WAVE_90_ACCURACY] = 7;
  profiles->current().medalCounts[MEDAL_WIN_DIFFICULTY_0] = 1;
  profiles->current().medalCounts[MEDAL_WIN_DIFFICULTY_1] = 2;
  auto* page = new ContextCareerMedals;
  root->push(page);
  // The pointer rests in the bottom right corner, on no medal.
  run(1.0, 395.0f, -235.0f);
  const PixelImage frame = capture("career-medals");

  for (const CareerMedal* medal : page->medals) {
    SCOPED_TRACE(testing::Message() << "medal " << medal->medalIndex << ", count " << medal->count);
    EXPECT_FLOAT_EQ(0.75f, medal->scale.x) << "shrunk, unpointed";
    const int x = static_cast<int>(medal->position.x), y = static_cast<int>(medal->position.y);
    const int r = static_cast<int>(medal->boundsRadius * 0.5f);
    const int darker = countPixels(frame, x - r, x + r, y - r, y + r,
                                   [](std::uint32_t p) { return brightness(p) + 30 < brightness(PAGE_BACKGROUND); });
    const int lighter = countPixels(frame, x - r, x + r, y - r, y + r,
                                    [](std::uint32_t p) { return brightness(p) > brightness(PAGE_BACKGROUND) + 60; });
    if (medal->count == 0) {
      EXPECT_GT(darker, r * r) << "a dark silhouette";
      EXPECT_EQ(0, lighter) << "no colour left";
    } else {
      EXPECT_GT(lighter, r * r) << "the medal's picture";
    }
    // The count mark, white, centred just below the medal.
    const int markY = static_cast<int>(medal->position.y - 0.8f * medal->boundsRadius);
    const int marks = countPixels(frame, x - 20, x + 20, markY - 8, markY + 8, isWhite);
    if (medal->count > 1)
      EXPECT_GT(marks, 10) << "the mark";
    else
      EXPECT_EQ(0, marks) << "no mark";
  }

  // The seven-times medal as a single one: the stack's lower copies are gone from beside it.
  closeTop();
  profiles->current().medalCounts[MEDAL_WAVE_90_ACCURACY] = 1;
  page = new ContextCareerMedals;
  root->push(page);
  run(1.0, 395.0f, -235.0f);
  const PixelImage single = capture("career-medals-single");
  const CareerMedal& centre = *page->medals[MEDAL_WAVE_90_ACCURACY];
  const int x = static_cast<int>(centre.position.x), y = static_cast<int>(centre.position.y);
  const int r = static_cast<int>(centre.boundsRadius);
  auto drawn = [&](const PixelImage& image) {
    return countPixels(image, x - r, x + r, y - r, y + r, [](std::uint32_t p) { return !isBackground(p); });
  };
  EXPECT_GT(drawn(frame), drawn(single) + 200) << "three stacked copies cover more than one";
}

TEST_F(CareerPagesGlTest, AMedalPointedAtShowsItsNameAndHint) {
  profiles->current().medalCounts[MEDAL_WAVE_90_COINS] = 2;
  auto* page = new ContextCareerMedals;
  root->push(page);
  run(1.0, 395.0f, -235.0f);
  const PixelImage before = drawContext(*root);
  const CareerMedal& medal = *page->medals[MEDAL_WAVE_90_COINS];
  run(0.5, medal.position.x, medal.position.y);
  ASSERT_EQ(1.0, medal.hover);
  const PixelImage hovered = capture("career-medal-hovered");
  EXPECT_FLOAT_EQ(1.0f, medal.scale.x);
  // The name (medium font, white) and the hint (small font, grey) centred at the bottom.
  EXPECT_GT(countPixels(hovered, -200, 200, -215, -190, isWhite), 100) << "the name";
  EXPECT_GT(countPixels(hovered, -250, 250, -235, -218,
                        [](std::uint32_t p) { return brightness(p) > 300 && brightness(p) < 560; }),
            50)
      << "the grey hint";
  EXPECT_EQ(0, countPixels(before, -250, 250, -235, -190, isWhite)) << "nothing there before";
}

TEST_F(CareerPagesGlTest, TheStatisticsPage) {
  Stats& career = profiles->current().careerStats;
  career.score = 42;
  career.scoreBillions = 1;
  career.playTime = 100000.0;
  career.missionsFlown = 12;
  career.shotsFired = 3;
  career.shotsImpacted = 1;
  root->push(new ContextCareerStatistics);
  run(0.5, 395.0f, -235.0f);
  const PixelImage frame = capture("career-statistics");
  for (int row = 0; row < 11; ++row) {
    const int y = 150 - 30 * row;
    SCOPED_TRACE(testing::Message() << "row at " << y);
    // Red labels end left of the centre line, white values begin right of it.
    EXPECT_GT(countPixels(frame, -300, -4, y - 10, y + 10,
                          [](std::uint32_t p) { return int((p >> 16) & 255) > int(p & 255) + 80; }),
              30);
    EXPECT_EQ(0, countPixels(frame, -300, -4, y - 10, y + 10, isWhite));
    EXPECT_GT(countPixels(frame, 4, 300, y - 10, y + 10, isWhite), 15);
  }
  EXPECT_GT(countPixels(frame, -150, 150, 185, 215, isWhite), 100) << "the title";
}

}  // namespace
