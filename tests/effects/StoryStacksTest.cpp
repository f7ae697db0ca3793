// The overlay stacks of a new game (type 1) and after the first planet (type 2) from the scene table
// on the headless engine with the tests' audio environment: their scenes in order and each one's
// length when not skipped; then a few dozen plays through the scene player with seeded random frame
// steps, skip times and languages, which must end without a fatal error and without a voice left
// playing, with the music the last scene leaves.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "CutsceneTestSupport.h"
#include "effects/CutsceneBlackHole.h"
#include "effects/CutsceneBurger.h"
#include "effects/CutsceneFarSide.h"
#include "effects/CutsceneGrennoxReveal.h"
#include "effects/CutsceneLostInSpace.h"
#include "effects/CutsceneMilkyWay.h"
#include "effects/CutscenePlayer.h"

namespace {

using StoryStacksTest = StoryCutsceneTest;

struct Scene {
  const std::type_info& type;
  double length;  // seconds when not skipped
};
const std::vector<Scene> STACKS[] = {
    {},
    {{typeid(CutsceneMilkyWay), 18.5}, {typeid(CutsceneBurger), 98.0}, {typeid(CutsceneGrennoxReveal), 45.25}},
    {{typeid(CutsceneBlackHole), 43.3}, {typeid(CutsceneLostInSpace), 26.5}, {typeid(CutsceneFarSide), 56.0}},
};

}  // namespace

TEST_F(StoryStacksTest, EachStackPlaysItsScenesInOrderForTheirLengths) {
  // Frames of 1/32 s: a cue at 43.3 s fires in the frame that ends at 43.3125 s.
  const double dt = 1.0 / 32;
  for (std::int32_t type : {1, 2}) {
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

TEST_F(StoryStacksTest, SkippedAtRandomTimesTheStacksEndCleanly) {
  std::mt19937 random(20261215u);
  std::uniform_real_distribution<double> step(0.01, 0.5);
  for (int run = 0; run < 32; ++run) {
    const std::int32_t type = 1 + run % 2;
    const int language = run / 2 % TextTable::LANGUAGECOUNT;
    useStoryTexts(language);
    // Each scene is skipped at a time within its length, or a little after it: not skipped.
    std::vector<double> skipAt;
    for (const Scene& scene : STACKS[type])
      skipAt.push_back(std::uniform_real_distribution<double>(0.0, 1.2 * scene.length)(random));
    SCOPED_TRACE(testing::Message() << "run " << run << ", type " << type << ", language " << language << ", skips at "
                                    << skipAt[0] << ", " << skipAt[1] << ", " << skipAt[2]);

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
    if (type == 2 && last < 54.0) {
      // The far side has no music of its own and never reached its fade.
      EXPECT_EQ(music[u"musicTheme"].get(), left);
      float volume = 0.0f;
      ASSERT_TRUE(mixer().channelGetAttribute(music[u"musicTheme"]->pStream, platform::AUDIO_ATTRIB_VOL, volume));
      EXPECT_EQ(1.0f, volume);
    }
    if (type == 1 && last >= 4.0 && last < 10.0) {
      EXPECT_EQ(nullptr, left) << "cut, and the yolk's not started yet";
    }
    if (type == 1 && last >= 10.0) {
      EXPECT_EQ(music[u"musicYolk"].get(), left);
    }
  }
}
