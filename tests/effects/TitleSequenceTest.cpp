// The title sequence on the headless engine: the snowfall's layout and wrap rules, the logo
// splash's length at any frame rate, the intro story's cues under small and large frame steps, the
// skips from the splash to the story to the menu, and the real first screens stacked over the
// loader on the built archives, with and without the crash files of an earlier run.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "career/ContextErrorReport.h"
#include "core/CrashFiles.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "effects/IntroStoryContext.h"
#include "effects/LogoSplashContext.h"
#include "effects/Snowfall.h"
#include "effects/SnowfallContext.h"
#include "effects/Snowflake.h"
#include "frontend/ContextEnterName.h"
#include "frontend/ContextMainGame.h"
#include "frontend/ContextScrollText.h"
#include "frontend/Loader.h"
#include "frontend/TitleLogo.h"
#include "generated/TextKey.h"
#include "render/Camera.h"
#include "render/ContextBlender.h"
#include "render/FadingSprite.h"
#include "render/NamedResources.h"
#include "render/ScreenTransition.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"
#include "runtime/GameConfiguration.h"
#include "runtime/XafGraphics.h"
#include "support/MenuTestSupport.h"

namespace {

using menutest::WidgetTest;

constexpr float FULL_PHASE = 2.0f * std::numbers::pi_v<float>;

class TitleSequenceTest : public WidgetTest {
 protected:
  void SetUp() override {
    world.texts.at(0, TKPRESENTS) = u"presents";
    world.texts.at(0, COPYRIGHT) = u"notice";
    world.texts.at(0, INTRO11) = u"title";
    WidgetTest::SetUp();
    addSheet(u"morrowkin", 1, 64, 32);
    addSheet(u"snowFlake", 1, 16, 16);
    ASSERT_EQ(800, graphics->screenWidth);
    ASSERT_EQ(480, graphics->screenHeight);
  }

  // One engine turn the given seconds after the last.
  void turnOf(double seconds) {
    clock.advanceSeconds(seconds);
    step();
  }
  void pressFire() {
    const int fire = globals->gameConfiguration->keyFire[0];
    key(fire, true);
    step();
    key(fire, false);
    step();
  }
};

TEST_F(TitleSequenceTest, FlakesAreLaidOutFromTheLocalGenerator) {
  localRandomSeed() = 12345;
  Camera camera;
  Snowfall snowfall(&camera, 1.0f);
  ASSERT_EQ(128, snowfall.count);
  // The first two flakes of that seed: phase 2πu1, depth u2 × -(800 / 3), y and x over the screen.
  struct Expected {
    float phase, depth, baseY, baseX;
  };
  const Expected expected[] = {{3.8686995f, -77.78357f, 188.92822f, -129.91943f},
                               {3.7003452f, -227.9971f, -38.75244f, -333.92334f}};
  for (int i = 0; i < 2; ++i) {
    const Snowflake& f = snowfall.flake(i);
    EXPECT_NEAR(expected[i].phase, f.phase, 1e-5f) << i;
    EXPECT_NEAR(expected[i].depth, f.depth, 1e-3f) << i;
    EXPECT_NEAR(expected[i].baseY, f.baseY, 1e-3f) << i;
    EXPECT_NEAR(expected[i].baseX, f.baseX, 1e-3f) << i;
  }
  for (int i = 0; i < snowfall.count; ++i) {
    const Snowflake& f = snowfall.flake(i);
    ASSERT_TRUE(f.phase >= 0.0f && f.phase < FULL_PHASE) << i;
    ASSERT_TRUE(f.depth <= 0.0f && f.depth > -266.0f) << i;
    ASSERT_TRUE(f.baseX >= -400.0f && f.baseX < 400.0f && f.baseY >= -240.0f && f.baseY < 240.0f) << i;
    ASSERT_EQ(findSkin(u"snowFlake:0"), f.pSkin) << i;
    ASSERT_TRUE(f.bSkipVisibility) << i;
    ASSERT_FLOAT_EQ(0.3f, f.scale.x) << i;
  }
  // Drawn in the same state of the generator, a second field is the same.
  localRandomSeed() = 12345;
  Snowfall again(&camera, 1.0f);
  for (int i = 0; i < snowfall.count; ++i) {
    ASSERT_EQ(snowfall.flake(i).baseX, again.flake(i).baseX) << i;
    ASSERT_EQ(snowfall.flake(i).baseY, again.flake(i).baseY) << i;
  }
}

TEST_F(TitleSequenceTest, FlakesWrapAroundTheFieldOfTheCameraBeforeTheyMove) {
  Camera camera;
  camera.position = Vector3f(100.0f, 50.0f, -400.0f);
  Snowfall snowfall(&camera, 0.5f);
  // The field: x 100 ± 200, y 50 ± 120.
  struct Case {
    const char* name;
    float baseX, baseY;
    float wrappedX, wrappedY;  // before the fall of this tick
  };
  const Case cases[] = {
      {"below the bottom", 0.0f, 50.0f - 120.0f - 0.1f, 0.0f, 50.0f + 120.0f - 0.1f},
      {"above the top", 0.0f, 170.1f, 0.0f, 170.1f - 240.0f},
      {"left of the field", -100.5f, 0.0f, -100.5f + 400.0f, 0.0f},
      {"right of the field", 300.5f, 0.0f, 300.5f - 400.0f, 0.0f},
      {"on the bottom edge", 0.0f, -70.0f, 0.0f, -70.0f},
      {"on the right edge", 300.0f, 0.0f, 300.0f, 0.0f},
  };
  const double dt = 0.25;
  for (const Case& c : cases) {
    Snowflake& f = snowfall.flake(0);
    f.baseX = c.baseX;
    f.baseY = c.baseY;
    f.phase = 0.0f;
    f.depth = -10.0f;
    snowfall.tick(0.0, dt);
    EXPECT_NEAR(c.wrappedX, f.baseX, 1e-3f) << c.name;
    EXPECT_NEAR(c.wrappedY - 16.0f, f.baseY, 1e-3f) << c.name << ": falls 64 units a second";
    EXPECT_FLOAT_EQ(0.5f, f.phase) << c.name;
    EXPECT_NEAR(f.baseX + 16.0f * std::cos(0.5f), f.position.x, 1e-3f) << c.name << ": sways about its line";
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.0f), f.rotation) << c.name;
    EXPECT_FLOAT_EQ(-10.0f, f.position.z) << c.name;
  }
  // The phase stays within a turn.
  Snowflake& f = snowfall.flake(1);
  f.phase = FULL_PHASE - 0.1f;
  snowfall.tick(0.0, 0.1);
  EXPECT_NEAR(0.1f, f.phase, 1e-5f);
}

TEST_F(TitleSequenceTest, TheSnowfallLayerHoldsOneFieldOnItsOwnCamera) {
  SnowfallContext layer;
  EXPECT_EQ(layer.snowfall, static_cast<XafBase*>(layer.firstChild));
  EXPECT_EQ(layer.firstChild, layer.lastChild);
  EXPECT_EQ(layer.pCamera, layer.snowfall->camera);
  EXPECT_FLOAT_EQ(1.0f, layer.snowfall->scale);
}

TEST_F(TitleSequenceTest, TheSplashLastsThreeAndAHalfSecondsAtAnyFrameRate) {
  for (const double frame : {1.0 / 60.0, 0.3, 0.5, 2.0}) {
    SCOPED_TRACE(frame);
    auto* splash = new LogoSplashContext;
    EXPECT_TRUE(splash->bAutoDelete && splash->bSkippable && !splash->bShowPointer);
    EXPECT_EQ(0xff000000u, splash->clearColor.argb);
    auto* logo = dynamic_cast<FadingSprite*>(static_cast<XafBase*>(splash->firstChild));
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(findSkin(u"morrowkin:0"), logo->pSkin);
    EXPECT_EQ(1, logo->scaleMode);
    root->push(splash);
    double logoGoneAt = -1.0;
    while (root->getTop() == splash && !splash->bFinished) {
      turnOf(frame);
      if (logoGoneAt < 0.0 && !splash->firstChild) logoGoneAt = splash->time;
    }
    // The clock's steps are capped at half a second.
    const double capped = std::min(frame, 0.5);
    EXPECT_GT(splash->time, 3.5);
    EXPECT_LE(splash->time - capped, 3.5) << "finished in the first frame past 3.5 s";
    EXPECT_GT(logoGoneAt, 2.5);
    EXPECT_LE(logoGoneAt, 2.5 + 2.0 * capped) << "the logo is gone soon after 2.5 s, the rest is black";
    step();
    EXPECT_EQ(nullptr, root->getTop());
  }
}

// What the story shows after one of its frames.
struct StoryView {
  int presents = 0;  // labels of the presenter line
  int notices = 0;
  int logos = 0;
  int rolls = 0;
};
StoryView viewOf(IntroStoryContext& story) {
  StoryView view;
  for (BasicLink* link = story.firstChild; link; link = link->next) {
    auto* child = static_cast<XafBase*>(link);
    if (auto* label = dynamic_cast<TextLabel*>(child)) {
      view.presents += label->text == u"presents";
      view.notices += label->text == u"notice";
    }
    view.logos += dynamic_cast<TitleLogo*>(child) != nullptr;
    view.rolls += dynamic_cast<ContextScrollText*>(child) != nullptr;
  }
  return view;
}

TEST_F(TitleSequenceTest, TheStoryFadesInFromCoveredAndCoversAgainAtItsEnd) {
  ScreenTransition& cover = *root->transitionOverlay;
  auto* story = new IntroStoryContext;
  root->push(story);
  step();
  EXPECT_EQ(0.0f, cover.target) << "the activation uncovers";
  EXPECT_GT(cover.progress, 0.9f) << "from covered";
  while (story->time < 1.5) turnOf(0.5);
  EXPECT_EQ(0.0f, cover.progress);
  story->time = 87.5;
  turnOf(0.5);
  EXPECT_EQ(1.0f, cover.target);
  turnOf(0.5);
  turnOf(0.5);
  EXPECT_EQ(1.0f, cover.progress) << "covered by 89 s";
}

TEST_F(TitleSequenceTest, TheStoryCuesFireOnceEachUnderSmallAndLargeSteps) {
  for (const double frame : {1.0 / 60.0, 0.5}) {
    SCOPED_TRACE(frame);
    ScreenTransition& cover = *root->transitionOverlay;
    cover.target = 0.0f;
    // The story's own clock, frame by frame, without drawing.
    IntroStoryContext story;
    // When each thing was first and last seen, and the most of it seen at once.
    std::map<std::string, double> firstSeen, lastSeen;
    std::map<std::string, int> most;
    double coveredFrom = -1.0;
    double time = 0.0;
    auto note = [&](const std::string& what, int count) {
      if (count == 0) return;
      if (!firstSeen.count(what)) firstSeen[what] = time;
      lastSeen[what] = time;
      most[what] = std::max(most[what], count);
    };
    while (!story.bFinished) {
      time += frame;
      story.tickContents(time, frame);
      const StoryView view = viewOf(story);
      note("presents", view.presents);
      note("notice", view.notices);
      note("logo", view.logos);
      note("roll", view.rolls);
      if (coveredFrom < 0.0 && cover.target == 1.0f) coveredFrom = time;
    }
    for (const auto& [what, count] : most) EXPECT_EQ(1, count) << what << " made once";
    const double tolerance = frame + 1e-9;
    EXPECT_NEAR(2.0, firstSeen["presents"], tolerance);
    EXPECT_NEAR(5.0, lastSeen["presents"], tolerance);
    EXPECT_NEAR(6.0, firstSeen["logo"], tolerance);
    EXPECT_NEAR(16.0, lastSeen["logo"], tolerance);
    EXPECT_NEAR(6.0, firstSeen["notice"], tolerance);
    EXPECT_NEAR(10.0, lastSeen["notice"], tolerance);
    EXPECT_NEAR(15.0, firstSeen["roll"], tolerance);
    EXPECT_EQ(1, most["roll"]);
    EXPECT_NEAR(88.0, coveredFrom, tolerance);
    EXPECT_GT(time, 90.0);
    EXPECT_LE(time - frame, 90.0) << "finished in the first frame past 90 s";
  }
}

TEST_F(TitleSequenceTest, TheStoryRollsTheTitleAndFiveParagraphs) {
  auto* story = new IntroStoryContext;
  root->push(story);
  while (story->time < 15.0) turnOf(0.5);
  ContextScrollText* roll = nullptr;
  for (BasicLink* link = story->firstChild; link; link = link->next)
    if (auto* found = dynamic_cast<ContextScrollText*>(static_cast<XafBase*>(link))) roll = found;
  ASSERT_NE(nullptr, roll);
  // Texts of the roll's labels from the top down, without the title's back layers.
  std::vector<UString> lines;
  float lastY = 1e9f;
  for (BasicLink* link = roll->lines->firstChild; link; link = link->next) {
    auto* label = static_cast<TextLabel*>(static_cast<XafBase*>(link));
    if (label->position.y < lastY) lines.push_back(label->text);
    lastY = label->position.y;
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(u"title", lines.front());
  // The title, then an empty line before each of the five paragraphs of 5, 5, 6, 4 and 5 lines.
  EXPECT_EQ(1u + 5u + 5u + 5u + 6u + 4u + 5u, lines.size());
}

TEST_F(TitleSequenceTest, SkipsEndTheSplashThenTheStory) {
  auto* bottom = new Context;
  bottom->bAutoDelete = true;
  root->push(bottom);
  auto* story = new IntroStoryContext;
  root->push(story);
  root->push(new LogoSplashContext);
  step();
  pressFire();
  ASSERT_EQ(story, root->getTop()) << "the story starts at once";
  EXPECT_LT(story->time, 0.5);
  EXPECT_EQ(1.0f, root->transitionOverlay->progress > 0.9f ? 1.0f : 0.0f) << "from covered";
  pressFire();
  EXPECT_EQ(bottom, root->getTop());
  EXPECT_EQ(0.0f, root->transitionOverlay->target) << "the menu uncovers";
}

// The program's start-up on the archives the build put beside the test program, with the game's
// globals: the loader runs through and stacks the real first screens over itself.
class FirstScreensTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::filesystem::remove(toUtf8(getCrashLogPath()));
    std::filesystem::remove(toUtf8(getCrashDumpPath()));
  }
  void TearDown() override {
    globals.reset();
    std::filesystem::remove(toUtf8(getCrashLogPath()));
    MenuTest::TearDown();
  }
  void load() {
    engine->pFileManager->bUseWad = true;
    globals = std::make_unique<GameGlobal>();
    globals->initPreLoader();
    // The fake clock stands still: the third tick runs every remaining step.
    for (int i = 0; i < 3; ++i) engine->frame(globals->contextManager);
  }
  // The screens from the top down.
  std::vector<std::string> stack() const {
    std::vector<std::string> names;
    for (auto* screen = globals->contextManager->getTop(); screen; screen = static_cast<Context*>(screen->prev)) {
      if (dynamic_cast<ContextErrorReport*>(screen))
        names.push_back("crash report");
      else if (dynamic_cast<LogoSplashContext*>(screen))
        names.push_back("splash");
      else if (dynamic_cast<IntroStoryContext*>(screen))
        names.push_back("story");
      else if (dynamic_cast<ContextMainGame*>(screen))
        names.push_back("main menu");
      else if (dynamic_cast<Loader*>(screen))
        names.push_back("loader");
      else
        names.push_back("other");
    }
    return names;
  }

  std::unique_ptr<GameGlobal> globals;
};

TEST_F(FirstScreensTest, TheRealScreensComeOverTheLoaderAndSkipsReachTheMenu) {
  load();
  EXPECT_EQ((std::vector<std::string>{"splash", "story", "main menu", "loader"}), stack());
  ASSERT_NE(nullptr, dynamic_cast<SnowfallContext*>(globals->snowfallContext));
  auto* menu = static_cast<Context*>(globals->contextManager->getTop()->prev->prev);
  EXPECT_EQ(globals->snowfallContext, menu->overlay);
  EXPECT_EQ(static_cast<Context*>(globals->backgroundContext), menu->underlay);
  auto* story = static_cast<Context*>(globals->contextManager->getTop()->prev);
  EXPECT_EQ(static_cast<Context*>(globals->backgroundContext), story->underlay);

  // Skips through to the menu, which a first start covers at once with the name dialog.
  const int fire = globals->gameConfiguration->keyFire[0];
  tap(*globals->contextManager, fire);
  EXPECT_EQ((std::vector<std::string>{"story", "main menu", "loader"}), stack());
  tap(*globals->contextManager, fire);
  EXPECT_EQ((std::vector<std::string>{"other", "main menu", "loader"}), stack());
  EXPECT_NE(nullptr, dynamic_cast<ContextEnterName*>(globals->contextManager->getTop()));
}

TEST_F(FirstScreensTest, ACrashLogOfAnEarlierRunPutsTheCrashReportOnTop) {
  std::ofstream(toUtf8(getCrashLogPath())) << "an earlier run";
  load();
  EXPECT_EQ((std::vector<std::string>{"crash report", "splash", "story", "main menu", "loader"}), stack());
}

}  // namespace
