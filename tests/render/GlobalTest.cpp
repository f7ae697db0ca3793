/*
 * Checks the game's global object and its free helper functions. The helpers are called directly
 * on tables of cases, while the fixture tests drive a live global object inside an engine. Several
 * of those drop the fixture's object and build another, because construction sets the shared
 * pointer global and destruction clears it. Start-up has two stages: initPreLoader leaves the
 * loader on the context stack, and initPostLoader stacks the first screens on a context manager
 * the test supplies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <utility>
#include <vector>

#include "core/CrashFiles.h"
#include "core/FileManager.h"
#include "core/LocalRandom.h"
#include "core/NetAddress.h"
#include "core/ResourceManager.h"
#include "frontend/Loader.h"
#include "platform/AudioTypes.h"
#include "platform/InputTypes.h"
#include "render/Console.h"
#include "render/ContextBlender.h"
#include "render/GameGlobal.h"
#include "render/ScreenRegistry.h"
#include "runtime/GameConfiguration.h"
#include "runtime/ProfileManager.h"
#include "runtime/XafAudio.h"
#include "runtime/XafTimer.h"
#include "support/LogCapture.h"
#include "support/MathConstants.h"
#include "support/RootContextTestSupport.h"
#include "support/StandInScreen.h"

using namespace roottest;

namespace {

class GlobalTest : public RootContextTest {};

// The language picks the separator: a comma for 0, a space for 1. 100000 fills its leading group
// exactly, so a separator wrongly put in front would show. INT32_MIN has no positive counterpart
// in 32 bits, so plainly negating it to get at the digits would overflow.
TEST_F(GlobalTest, FormatNumberSeparatesTheDigitsInGroupsOfThree) {
  struct Case {
    std::int32_t language;
    std::int32_t value;
    const char16_t* text;
  };
  const Case cases[] = {
      {0, 0, u"0"},
      {0, 999, u"999"},
      {0, 1000, u"1,000"},
      {0, 100000, u"100,000"},
      {1, 100000, u"100 000"},
      {0, 1234567, u"1,234,567"},
      {0, -999, u"-999"},
      {0, -1000, u"-1,000"},
      // The sign takes no separator after it.
      {0, -123456, u"-123,456"},
      {0, INT32_MIN, u"-2,147,483,648"},
      {1, INT32_MAX, u"2 147 483 647"},
  };
  for (const Case& c : cases) {
    table->setLanguage(c.language);
    EXPECT_EQ(c.text, formatNumber(c.value)) << c.value;
  }
}

// The result is target minus start, brought to within half a turn: 0 to 1.5 pi is a raw 1.5 pi,
// which becomes -0.5 pi. The start 4 pi + 0.1 loses two whole turns, leaving 0.3 - 0.1 = 0.2.
TEST(GlobalHelpers, AngleDifferenceIsTheSignedShortestRotation) {
  struct Case {
    float from, to, difference;
  };
  const Case cases[] = {
      {0.0f, 1.5f * PI, -0.5f * PI},
      {0.5f * PI, 0.0f, -0.5f * PI},
      {1.5f * PI, 0.0f, 0.5f * PI},
      {0.0f, PI, -PI},  // exactly half a turn: -pi when the target is the larger angle
      {PI, 0.0f, PI},   // and +pi otherwise
      {-0.25f * PI, 0.25f * PI, 0.5f * PI},
      {4.0f * PI + 0.1f, 0.3f, 0.2f},
      {1.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(c.difference, angleDifference(c.from, c.to), 1e-5f) << c.from << " -> " << c.to;
}

// Longitude is atan2(z, x) plus a quarter turn, less a whole turn when that exceeds pi; latitude
// is the arc sine of y for these unit vectors. Straight up, x and z are both 0 and atan2 gives 0,
// so the longitude comes out as pi/2.
TEST(GlobalHelpers, DirectionToLongLat) {
  struct Case {
    float x, y, z, longitude, latitude;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, PI, 0.0f},  // atan2(1, 0) + pi/2 is pi, not above it
      {1.0f, 0.0f, 0.0f, 0.5f * PI, 0.0f},
      {-1.0f, 0.0f, 0.0f, -0.5f * PI, 0.0f},  // 3pi/2 wraps
      {0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
      {0.0f, 1.0f, 0.0f, 0.5f * PI, 0.5f * PI},
      {0.0f, -0.5f, std::sqrt(0.75f), PI, -PI / 6.0f},
  };
  for (const Case& c : cases) {
    // Start values outside the range of the expected angles, so an output left unwritten fails.
    float longitude = 9.0f, latitude = 9.0f;
    directionToLongLat(c.x, c.y, c.z, longitude, latitude);
    EXPECT_NEAR(c.longitude, longitude, 1e-5f) << c.x << " " << c.y << " " << c.z;
    EXPECT_NEAR(c.latitude, latitude, 1e-5f) << c.x << " " << c.y << " " << c.z;
  }
}

// The ray stops at the first edge it meets. From (100, 50) at a quarter pi the top is 130 away in
// y and the right edge 280 away in x, so the top wins and x becomes 100 + 130 = 230.
TEST(GlobalHelpers, RayToRectEdgeMeetsEachOfTheFourEdges) {
  // The game controller's play area: y0 the top edge, y1 the bottom.
  const float x0 = -380.0f, y0 = 180.0f, x1 = 380.0f, y1 = -170.0f;
  struct Case {
    Vector3f start;
    float angle;
    Vector3f edge;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 5.0f}, 0.5f * PI, {0.0f, 180.0f, 5.0f}},        // top
      {{0.0f, 0.0f, 5.0f}, PI, {-380.0f, 0.0f, 5.0f}},              // left
      {{0.0f, 0.0f, 5.0f}, 0.0f, {380.0f, 0.0f, 5.0f}},             // right
      {{0.0f, 0.0f, 5.0f}, -0.5f * PI, {0.0f, -170.0f, 5.0f}},      // bottom
      {{0.0f, 0.0f, 0.0f}, 2.5f * PI, {0.0f, 180.0f, 0.0f}},        // beyond a turn
      {{100.0f, 50.0f, 0.0f}, 0.25f * PI, {230.0f, 180.0f, 0.0f}},  // diagonal to the top
      {{100.0f, 50.0f, 0.0f}, -0.75f * PI, {-120.0f, -170.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const Vector3f edge = rayToRectEdge(c.start, c.angle, x0, y0, x1, y1);
    EXPECT_NEAR(c.edge.x, edge.x, 1e-3f) << c.angle;
    EXPECT_NEAR(c.edge.y, edge.y, 1e-3f) << c.angle;
    EXPECT_EQ(c.edge.z, edge.z) << c.angle;
  }
}

TEST(GlobalHelpers, RandomSaturatedColorsHaveOneOrTwoFullChannels) {
  // A fixed seed repeats the same draws on every run, so the counts below do not vary by chance.
  localRandomSeed() = 12345;
  int masks[8] = {};
  for (int draw = 0; draw < 3000; ++draw) {
    const UColor color = randomSaturatedColor();
    ASSERT_EQ(0xffu, color.argb >> 24);
    int full = 0, mask = 0;
    // Channel 0 is red, then green and blue. A full channel sets the bit of its own number, so
    // pure red gives mask 1, and green with blue gives mask 6.
    for (int channel = 0; channel < 3; ++channel) {
      const std::uint32_t value = (color.argb >> (16 - 8 * channel)) & 0xff;
      if (value == 255) {
        ++full;
        mask |= 1 << channel;
      } else {
        EXPECT_TRUE(value % 32 == 0 && value <= 128) << value;
      }
    }
    // These bounds rule out masks 0 and 7, leaving six. An even spread would put about 500 of the
    // 3000 draws in each, so the limit of 300 below leaves room for an uneven one.
    ASSERT_GE(full, 1);
    ASSERT_LE(full, 2);
    ++masks[mask];
  }
  // Every choice of full channels comes up.
  for (int mask = 1; mask <= 6; ++mask) EXPECT_GT(masks[mask], 300) << mask;
}

TEST_F(GlobalTest, ApplyConfigurationHandsTheOptionsToTheEngine) {
  GameConfiguration& options = *globals->gameConfiguration;
  options.maxFps = 50;
  options.audioQuality = 2;
  options.soundVolume = 12;
  options.musicVolume = 15;
  options.detail = 0;
  options.joystickDeadZone = 12;
  options.bLetterbox = false;
  globals->applyConfiguration(-1, -1);
  EXPECT_DOUBLE_EQ(0.02, engine->timer->frameInterval);
  EXPECT_DOUBLE_EQ(engine->getTime(), engine->timer->frameStart);
  platform::AudioSystem& audio = engine->pXafAudio->getSystem();
  EXPECT_EQ(44100, engine->pXafAudio->frequency);
  // Both volumes are scaled by the same factor, 10000 / 24: 12 gives 5000 and 15 gives 6250.
  // Streams follow the music volume.
  EXPECT_EQ(5000, audio.getConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE));
  EXPECT_EQ(6250, audio.getConfig(platform::AUDIO_CONFIG_GVOL_MUSIC));
  EXPECT_EQ(6250, audio.getConfig(platform::AUDIO_CONFIG_GVOL_STREAM));
  EXPECT_FALSE(graphics->bTextShadows);
  EXPECT_DOUBLE_EQ(0.25, engine->pXafInput->joystickDeadZone);
  EXPECT_FALSE(graphics->bAllowLetterbox);

  // Mute silences all three and leaves the volume options as they are.
  options.bMuteAudio = true;
  options.detail = 1;
  globals->applyConfiguration(-1, -1);
  EXPECT_EQ(0, audio.getConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE));
  EXPECT_EQ(0, audio.getConfig(platform::AUDIO_CONFIG_GVOL_MUSIC));
  EXPECT_EQ(0, audio.getConfig(platform::AUDIO_CONFIG_GVOL_STREAM));
  EXPECT_EQ(12, options.soundVolume);
  EXPECT_EQ(15, options.musicVolume);
  EXPECT_TRUE(graphics->bTextShadows);
}

// Records that note their saves.
std::vector<std::string> saves;
// Notes the call instead of writing anything. The list is shared with the profiles below, so the
// order across both records can be checked.
struct NotedConfiguration : GameConfiguration {
  void save() override { saves.push_back("configuration"); }
};
struct NotedProfiles : ProfileManager {
  ~NotedProfiles() override { saves.push_back("profiles on deletion"); }
  void save() override { saves.push_back("profiles"); }
};
GameConfiguration* makeNotedConfiguration() { return new NotedConfiguration; }
ProfileManager* makeNotedProfiles() { return new NotedProfiles; }

TEST_F(GlobalTest, TheRecordsComeThroughTheirSeamsAndSaveInOrder) {
  FilledSeam<GameConfigurationSeam> configuration(&makeNotedConfiguration);
  FilledSeam<ProfileManagerSeam> profiles(&makeNotedProfiles);
  // The old object must go first. Assigning directly would build the new one and then destroy the
  // old, whose destructor clears global and could leave it null while an object is alive.
  globals.reset();
  globals = std::make_unique<Global>();
  EXPECT_EQ(globals.get(), global);
  saves.clear();
  LogCapture capture;
  globals->saveUserData();
  EXPECT_EQ((std::vector<std::string>{"profiles", "configuration"}), saves);
  EXPECT_EQ((std::vector<std::string>{"Global::saveUserData(): Saving."}), capture.texts());
  globals.reset();
  EXPECT_EQ("profiles on deletion", saves.back());
  EXPECT_EQ(nullptr, global);
}

// The stack from the top down, by the stand-ins' names.
std::vector<std::string> stackNames(ContextManager& root);

TEST_F(GlobalTest, TheStartUpMountsTheMainArchiveAndPushesTheLoader) {
  globals.reset();
  globals = std::make_unique<GameGlobal>();
  // The archives the build put beside the test program.
  engine->pFileManager->bUseWad = true;
  auto* console = dynamic_cast<Console*>(engine->pConsole);
  ASSERT_NE(nullptr, console);
  // The console may already hold lines, so the comparison starts after them and sees just what
  // initPreLoader added.
  const std::size_t linesBefore = console->lines.size();
  globals->initPreLoader();
  root = globals->contextManager;

  const std::vector<UString> sizes(console->lines.begin() + static_cast<std::ptrdiff_t>(linesBefore),
                                   console->lines.end());
  EXPECT_EQ(
      (std::vector<UString>{u"sizeof(bool)=1", formatString(u"sizeof(NetAddress)=%d", std::int32_t(sizeof(NetAddress))),
                            u"sizeof(sockaddr_in)=16", u"sizeof(GameConfiguration)=3304", u"sizeof(HIGHSCOREENTRY)=296",
                            u"sizeof(Stats)=96", u"sizeof(ProfileData)=464", u"sizeof(ProfileManager)=4648"}),
      sizes);
  // The two start-up textures and their skins, held by the resource holder.
  for (const char16_t* name : {u"gui-game-progressBar", u"gui-game-progressBar:0", u"gui-game-progressBar:1",
                               u"mousePointer", u"mousePointer:0"})
    EXPECT_NE(nullptr, engine->pResourceManager->find(false, name)) << toUtf8(name);
  auto* bar = engine->pResourceManager->find(false, u"gui-game-progressBar");
  EXPECT_EQ(globals->resourceHolder, bar->getParentObject());
  // The loading screen alone on the stack; it goes on from there (the loader's own tests).
  ASSERT_NE(nullptr, globals->contextManager->getTop());
  // The same object as first and last child, with a top that is not null, means a stack of exactly
  // one.
  EXPECT_EQ(globals->contextManager->firstChild, globals->contextManager->lastChild);
  EXPECT_NE(nullptr, dynamic_cast<Loader*>(globals->contextManager->getTop()));
}

std::vector<std::string> stackNames(ContextManager& root) {
  std::vector<std::string> names;
  for (auto* screen = root.getTop(); screen; screen = static_cast<Context*>(screen->prev))
    if (auto* standIn = dynamic_cast<StandInScreen*>(screen)) names.push_back(toUtf8(standIn->name));
  return names;
}

TEST_F(GlobalTest, InitPostLoaderStacksTheFirstScreensAndTheCrashReportOnlyAfterACrash) {
  // A log or dump left by an earlier run would put the crash report on the first stack.
  std::remove(toUtf8(getCrashLogPath()).c_str());
  std::remove(toUtf8(getCrashDumpPath()).c_str());
  // No art is loaded here: stand-ins take the places of the screens (the real ones are stacked
  // on the built archives by the title sequence's tests).
  StandInScreens standIns{ScreenRegistry::BACKGROUND,  ScreenRegistry::SNOWFALL,    ScreenRegistry::MAIN_MENU,
                          ScreenRegistry::INTRO_STORY, ScreenRegistry::LOGO_SPLASH, ScreenRegistry::CRASH_REPORT};
  globals.reset();
  globals = std::make_unique<GameGlobal>();
  globals->contextManager = new ContextManager;
  LogCapture capture;
  globals->initPostLoader();
  EXPECT_EQ((std::vector<std::string>{"LogoSplashContext", "IntroStoryContext", "ContextMainGame"}),
            stackNames(*globals->contextManager));
  Context* intro = static_cast<Context*>(globals->contextManager->getTop()->prev);
  EXPECT_TRUE(intro->bAutoDelete && intro->bSkippable && !intro->bShowPointer);
  EXPECT_EQ(static_cast<Context*>(globals->backgroundContext), intro->underlay);
  ASSERT_NE(nullptr, globals->snowfallContext);
  ASSERT_FALSE(capture.texts().empty());
  EXPECT_EQ(
      formatString(u"Global::initPostLoader(): Global initialization complete at t=%.3lf sec.", engine->getTime()),
      fromUtf8(capture.texts().back()));

  // A crash log or a crash dump brings up the crash report, on top; a screenshot and a recording
  // alone do not.
  const struct {
    std::vector<UString (*)()> files;
    bool bReport;
  } cases[] = {
      {{&getCrashLogPath}, true}, {{&getCrashDumpPath}, true}, {{&getCrashScreenshotPath, &getCrashNetPath}, false}};
  for (const auto& c : cases) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the start-up looks for it.
    for (auto file : c.files) std::ofstream(toUtf8(file())) << "crash";
    globals.reset();
    globals = std::make_unique<GameGlobal>();
    globals->contextManager = new ContextManager;
    globals->initPostLoader();
    std::vector<std::string> expected = {"LogoSplashContext", "IntroStoryContext", "ContextMainGame"};
    if (c.bReport) expected.insert(expected.begin(), "ContextErrorReport");
    EXPECT_EQ(expected, stackNames(*globals->contextManager)) << toUtf8(c.files[0]());
    // The next case must find no files but its own: a leftover log or dump would bring up the
    // report in the last case, which expects none.
    for (auto file : c.files) std::remove(toUtf8(file()).c_str());
  }
}

// The net manager here is a screen on the context stack that the game globals also point to. Its
// destructor records whether global and its context manager still exist at that moment, which
// would be false if the root context pointer were cleared first.
TEST_F(GlobalTest, DeletingTheGameGlobalsDeletesALiveNetManagerBeforeTheRootContext) {
  globals.reset();
  auto* game = new GameGlobal;
  game->contextManager = new ContextManager;
  // Static because a member function of a local struct cannot use the enclosing function's
  // automatic variables.
  static bool bAliveAtDeletion = false;
  struct Probe : RecordingScreen {
    Probe() : RecordingScreen("net manager") {}
    ~Probe() override { bAliveAtDeletion = global && global->contextManager != nullptr; }
  };
  game->netManager = game->contextManager->push(new Probe);
  events().clear();
  delete game;
  // A single entry shows that the probe was deleted once, and not again along with the context
  // that held it.
  EXPECT_EQ((std::vector<std::string>{"net manager deleted"}), events());
  EXPECT_TRUE(bAliveAtDeletion);
  EXPECT_EQ(nullptr, global);
}

}  // namespace
