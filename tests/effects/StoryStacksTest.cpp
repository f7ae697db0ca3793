// The overlay stacks of the story from the scene table on the headless engine with the tests' audio
// environment: their scenes in order and each one's length when not skipped, and the star map's leg
// and music for each type that opens with it; then a few dozen plays through the scene player with
// seeded random frame steps, skip times and languages, which must end without a fatal error and
// without a voice left playing, with the music the last scene leaves, and as many more of the
// ending alone.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "CutsceneTestSupport.h"
#include "effects/cutscene/CutsceneAlmostComplete.h"
#include "effects/cutscene/CutsceneAsteroidSkid.h"
#include "effects/cutscene/CutsceneBackHome.h"
#include "effects/cutscene/CutsceneBlackHole.h"
#include "effects/cutscene/CutsceneBurger.h"
#include "effects/cutscene/CutsceneComeBack.h"
#include "effects/cutscene/CutsceneComets.h"
#include "effects/cutscene/CutsceneConstruction.h"
#include "effects/cutscene/CutsceneFarSide.h"
#include "effects/cutscene/CutsceneGrennoxReveal.h"
#include "effects/cutscene/CutsceneHomecoming.h"
#include "effects/cutscene/CutsceneLostAgain.h"
#include "effects/cutscene/CutsceneLostInSpace.h"
#include "effects/cutscene/CutsceneMemories.h"
#include "effects/cutscene/CutsceneMeteor.h"
#include "effects/cutscene/CutsceneMilkyWay.h"
#include "effects/cutscene/CutsceneOperationalSoon.h"
#include "effects/cutscene/CutsceneOvertaken.h"
#include "effects/cutscene/CutscenePizza.h"
#include "effects/cutscene/CutscenePlayer.h"
#include "effects/cutscene/CutsceneStarMap.h"
#include "effects/cutscene/CutsceneVictory.h"

namespace {

class StoryStacksTest : public StoryCutsceneTest {
 protected:
  // Plays the stacks of the types by turns through the scene player with seeded random frame
  // steps, skip times and languages: each run ends without a fatal error and without a voice left
  // playing, to the music its last scene leaves.
  void skipThrough(const std::vector<std::int32_t>& types, int runs, std::uint32_t seed);
};

struct Scene {
  const std::type_info& type;
  double length;           // seconds when not skipped
  double musicOut = -1.0;  // when a planet scene fades its music out; -1: it does not
};
const Scene STAR_MAP{typeid(CutsceneStarMap), 16.0};
const std::vector<Scene> STACKS[] = {
    {},
    {{typeid(CutsceneMilkyWay), 18.5}, {typeid(CutsceneBurger), 98.0}, {typeid(CutsceneGrennoxReveal), 45.25}},
    {{typeid(CutsceneBlackHole), 43.3}, {typeid(CutsceneLostInSpace), 26.5}, {typeid(CutsceneFarSide), 56.0}},
    {STAR_MAP, {typeid(CutsceneComeBack), 60.0, 58.0}},
    {STAR_MAP, {typeid(CutscenePizza), 57.8, 55.8}},
    {STAR_MAP, {typeid(CutsceneLostAgain), 60.0, 58.0}},
    {STAR_MAP, {typeid(CutsceneComets), 87.001, 85.001}},
    {STAR_MAP, {typeid(CutsceneConstruction), 41.0, 39.0}},
    {STAR_MAP, {typeid(CutsceneMemories), 40.0, 38.0}},
    {STAR_MAP, {typeid(CutsceneOvertaken), 39.001, 37.001}},
    {STAR_MAP, {typeid(CutsceneAlmostComplete), 45.0, 43.0}},
    {STAR_MAP, {typeid(CutsceneMeteor), 39.001, 37.001}},
    {STAR_MAP, {typeid(CutsceneAsteroidSkid), 25.5, 23.5}},
    {{typeid(CutsceneBackHome), 29.0, 27.0}, {typeid(CutsceneOperationalSoon), 47.0, 45.0}},
    {{typeid(CutsceneVictory), 52.0}, {typeid(CutsceneHomecoming), 59.0, 57.0}},
};
constexpr std::int32_t LAST_LEG_TYPE = 13;
constexpr std::int32_t LAST_STORY_TYPE = 14;

// The music each star map plays, by stack type.
const char16_t* const STAR_MAP_MUSIC[] = {
    nullptr,       nullptr,       nullptr,       u"musicTheme", u"musicYolk",
    u"musicTheme", u"musicTheme", u"musicYolk",  u"musicTheme", u"musicTheme",
    u"musicYolk",  u"musicTheme", u"musicTheme", nullptr,       nullptr,
};
// The music a stack's scenes play until its last scene fades it: the star map's, the last leg's
// second scene's, or the ending's.
const char16_t* carriedMusic(std::int32_t type) {
  if (type == LAST_LEG_TYPE) return u"musicYolk";
  if (type == LAST_STORY_TYPE) return u"musicTheme";
  return STAR_MAP_MUSIC[type];
}

}  // namespace

TEST_F(StoryStacksTest, TypesThreeToTwelveOpenWithTheMapOfTheirLegToTheirMusic) {
  for (std::int32_t type = 3; type <= LAST_LEG_TYPE; ++type) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    XafBase list;
    CutsceneTable::appendScenes(type, list);
    auto* map = dynamic_cast<CutsceneStarMap*>(static_cast<XafBase*>(list.firstChild));
    if (type == 13) {
      EXPECT_EQ(nullptr, map) << "the last leg has no map";
    } else {
      ASSERT_NE(nullptr, map);
      EXPECT_EQ(type - 2, map->planet);
      EXPECT_EQ(music[STAR_MAP_MUSIC[type]].get(), map->music);
    }
    list.destroyChildren();
  }
}

TEST_F(StoryStacksTest, EachStackPlaysItsScenesInOrderForTheirLengths) {
  // Frames of 1/32 s: a cue at 43.3 s fires in the frame that ends at 43.3125 s.
  const double dt = 1.0 / 32;
  for (std::int32_t type = 1; type <= LAST_STORY_TYPE; ++type) {
    XafBase list;
    CutsceneTable::appendScenes(type, list);
    ASSERT_EQ(static_cast<std::int32_t>(STACKS[type].size()), list.countChildren()) << "type " << type;
    auto* scene = static_cast<ContextCutscene*>(list.firstChild);
    for (const Scene& expected : STACKS[type]) {
      SCOPED_TRACE(expected.type.name());
      ASSERT_EQ(expected.type, typeid(*scene));
      playChecking(*scene, dt, {});
      EXPECT_GE(scene->time, expected.length);
      EXPECT_LT(scene->time - dt, expected.length);
      scene = static_cast<ContextCutscene*>(scene->next);
    }
    list.destroyChildren();
  }
}

void StoryStacksTest::skipThrough(const std::vector<std::int32_t>& types, int runs, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(0.01, 0.5);
  for (int run = 0; run < runs; ++run) {
    const std::int32_t type = types[static_cast<std::size_t>(run) % types.size()];
    const int language = run / 2 % TextTable::LANGUAGECOUNT;
    useStoryTexts(language);
    // Each scene is skipped at a time within its length, or a little after it: not skipped.
    std::vector<double> skipAt;
    testing::Message trace;
    trace << "run " << run << ", type " << type << ", language " << language << ", skips at";
    for (const Scene& scene : STACKS[type]) {
      skipAt.push_back(std::uniform_real_distribution<double>(0.0, 1.2 * scene.length)(random));
      trace << " " << skipAt.back();
    }
    SCOPED_TRACE(trace);

    // The clock of each scene when it ended, skipped or by its own end cue.
    std::vector<double> endedAt;
    {
      CutscenePlayer player(type, &transition);
      for (bool bPlaying = true; bPlaying;) {
        setFrameStep(step(random));
        ContextCutscene* before = player.getCurrent();
        const double beforeTime = before ? before->time : 0.0;
        bPlaying = player.frame(before && beforeTime >= skipAt[endedAt.size()]);
        if (before && player.getCurrent() != before) endedAt.push_back(beforeTime);
      }
    }
    ASSERT_EQ(STACKS[type].size(), endedAt.size());

    EXPECT_EQ(0, voicesInUse(u"yolkBeamSound"));
    EXPECT_EQ(0, voicesInUse(u"plasmaMiss"));
    SoundStream* left = env->audio->pCurrentMusic;
    EXPECT_EQ(left ? 1 : 0, playingAfterASecond()) << "only the music that is current plays on";
    const double last = endedAt.back();
    const auto expectPlayingInFull = [&](const char16_t* name) {
      EXPECT_EQ(music[name].get(), left);
      float volume = 0.0f;
      ASSERT_TRUE(mixer().channelGetAttribute(music[name]->pStream, platform::AUDIO_ATTRIB_VOL, volume));
      EXPECT_EQ(1.0f, volume);
    };
    if (type == 2 && last < 54.0) {
      // The far side has no music of its own and never reached its fade.
      expectPlayingInFull(u"musicTheme");
    }
    if (type == 1 && last >= 4.0 && last < 10.0) {
      EXPECT_EQ(nullptr, left) << "cut, and the yolk's not started yet";
    }
    if (type == 1 && last >= 10.0) {
      EXPECT_EQ(music[u"musicYolk"].get(), left);
    }
    // The map's music plays on through the planet scene until the scene fades it; the last leg's
    // stack ends to the music of its second scene, the ending to the theme of both its scenes.
    const char16_t* carried = carriedMusic(type);
    if (carried) {
      const double musicOut = STACKS[type].back().musicOut;
      if (musicOut >= 0.0 && last >= musicOut)
        EXPECT_EQ(nullptr, left);
      else
        expectPlayingInFull(carried);
    }
  }
}

TEST_F(StoryStacksTest, SkippedAtRandomTimesTheStacksEndCleanly) {
  std::vector<std::int32_t> types;
  for (std::int32_t type = 1; type <= LAST_STORY_TYPE; ++type)
    if (!STACKS[type].empty()) types.push_back(type);
  skipThrough(types, 48, 20261215u);
}

TEST_F(StoryStacksTest, TheEndingSkippedAtRandomTimesEndsCleanly) { skipThrough({LAST_STORY_TYPE}, 32, 20261216u); }
