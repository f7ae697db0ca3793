#pragma once
// The headless engine for cutscenes: the text effects' fonts (also as "fontLarge") and bubble art,
// the tests' audio environment with "speechBeep" and two music streams, flat art under the map
// scenes' names ("galaxy", "glint", "flareSmall", "ladder"), a fixed local seed, and frames of a
// chosen step.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "../support/AudioTestSupport.h"
#include "TextEffectsTest.h"
#include "core/ChildIterator.h"
#include "core/LocalRandom.h"
#include "effects/CutsceneTable.h"
#include "render/Context.h"
#include "render/ScreenTransition.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/XafTimer.h"

class CutsceneTest : public TextEffectsTest {
 protected:
  static constexpr int RATE = 22050;
  // The ladder's skins: two bands of 64 × 16 on a page 256 texels wide.
  static constexpr int LADDER_HEIGHT = 16;

  void SetUp() override {
    TextEffectsTest::SetUp();
    engine->pResourceManager->addResource(font.get(), u"fontLarge");
    env.emplace();
    env->config.setInt(u"XafAudio", u"frequency", RATE);
    env->start();
    env->writeTone("beep.ogg", RATE, RATE / 10);
    env->writeTone("music.ogg", RATE, RATE * 4);
    beep = std::make_unique<Sound>(0, 4, u"beep.ogg");
    engine->pResourceManager->addResource(beep.get(), u"speechBeep");
    for (const char16_t* name : {u"musicA", u"musicB"}) {
      music[name] = std::make_unique<SoundStream>(1, u"music.ogg");
      engine->pResourceManager->addResource(music[name].get(), name);
    }
    addArt(u"galaxy", 1, 128, 80);
    addArt(u"glint", 1, 16, 16);
    addArt(u"flareSmall", 4, 16, 16);
    addArt(u"ladder", 2, 64, LADDER_HEIGHT);
    savedSeed = localRandomSeed();
    localRandomSeed() = 20261214u;
  }

  void TearDown() override {
    localRandomSeed() = savedSeed;
    music.clear();
    beep.reset();
    env.reset();
    art.clear();
    TextEffectsTest::TearDown();
  }

  // The next context tick steps every clock by dt.
  void setFrameStep(double dt) {
    engine->timer->previousFrameStart = 0.0;
    engine->timer->frameStart = dt;
  }
  // Updates the scene over frames of dt.
  void play(Context& scene, double dt, int frames) {
    setFrameStep(dt);
    for (int i = 0; i < frames; ++i) scene.update(0.0, 0.0);
  }

  platform::AudioMixer& mixer() { return env->audio->getMixer(); }
  bool playing(SoundStream& stream) {
    return stream.pStream && mixer().channelIsActive(stream.pStream) == platform::AUDIO_ACTIVE_PLAYING;
  }

  void addArt(const char16_t* name, int skins, int width, int height) {
    art[name] = makeUniformPage(skins, width, height);
    registerTextureAs(*engine->pResourceManager, *art[name], name);
  }

  std::optional<testsupport::AudioEnvironment> env;
  std::unique_ptr<Sound> beep;
  std::map<UString, std::unique_ptr<SoundStream>> music;
  std::map<UString, std::unique_ptr<Texture>> art;
  ScreenTransition transition;
  std::uint32_t savedSeed = 0;
};

// Fills places of the scene table for one test and puts back what was there.
class ScopedSceneRow {
 public:
  ScopedSceneRow(std::int32_t stackType, std::initializer_list<CutsceneTable::Maker> makers) : stackType(stackType) {
    auto maker = makers.begin();
    for (std::int32_t place = 0; place < CutsceneTable::PLACES; ++place)
      saved[place] = CutsceneTable::fill(stackType, place, maker != makers.end() ? *maker++ : nullptr);
  }
  ~ScopedSceneRow() {
    for (std::int32_t place = 0; place < CutsceneTable::PLACES; ++place) CutsceneTable::fill(stackType, place, saved[place]);
  }

 private:
  std::int32_t stackType;
  CutsceneTable::Maker saved[CutsceneTable::PLACES] = {};
};
