#pragma once
// The headless engine for cutscenes: the text effects' fonts (also as "fontLarge") and bubble art,
// the tests' audio environment with "speechBeep" and two music streams, flat art under the map
// scenes' names ("galaxy", "glint", "flareSmall", "ladder"), a fixed local seed, and frames of a
// chosen step.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "TextEffectsTest.h"
#include "core/ChildIterator.h"
#include "core/LocalRandom.h"
#include "effects/cutscene/ContextCutscene.h"
#include "effects/cutscene/CutsceneTable.h"
#include "render/Context.h"
#include "render/ScreenTransition.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/XafTimer.h"
#include "support/AudioTestSupport.h"
#include "support/ScopedSceneRow.h"

// Half the width and height of the tests' screen (800 × 480 units, the origin in the middle).
inline constexpr float W2 = 400.0f;
inline constexpr float H2 = 240.0f;

class CutsceneTest : public RenderTest {
 protected:
  static constexpr int RATE = 22050;
  // The ladder's skins: two bands of 64 × 16 on a page 256 texels wide.
  static constexpr int LADDER_HEIGHT = 16;

  void SetUp() override {
    RenderTest::SetUp();
    useTexts(texts);
    textEffects.install(*engine);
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
    textEffects.release();
    RenderTest::TearDown();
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

  // The draws of one render of the object.
  std::vector<platform::RecordingGraphicsDevice::DrawRecord> drawsOf(XafBase& object) {
    return TextEffectsArt::drawsOf(*device, object);
  }

  platform::AudioMixer& mixer() { return env->audio->getMixer(); }
  bool playing(SoundStream& stream) {
    return stream.pStream && mixer().channelIsActive(stream.pStream) == platform::AUDIO_ACTIVE_PLAYING;
  }

  void addArt(const char16_t* name, int skins, int width, int height) {
    art[name] = makeUniformPage(skins, width, height);
    registerTextureAs(*engine->pResourceManager, *art[name], name);
  }

  // The text effects' font, texts and bubble art.
  TextEffectsArt textEffects;
  FontTexts& texts = textEffects.texts;
  std::unique_ptr<FontQuad>& font = textEffects.font;
  std::optional<testsupport::AudioEnvironment> env;
  std::unique_ptr<Sound> beep;
  std::map<UString, std::unique_ptr<SoundStream>> music;
  std::map<UString, std::unique_ptr<Texture>> art;
  ScreenTransition transition;
  std::uint32_t savedSeed = 0;
};

// The engine for the story scenes: CutsceneTest's, with the music, sounds, art and fonts the story
// scenes find by name ("yolkBeamSound" and "plasmaMiss" loop, as the game's do), and the story's
// texts of a language (its lines and "THE END") in the test's table.
class StoryCutsceneTest : public CutsceneTest {
 protected:
  static constexpr int FIRST_STORY_KEY = 866;  // PLANETNAME0
  static constexpr int LAST_STORY_KEY = 1069;  // CUTSCENEWIN1X23
  static constexpr int THE_END_KEY = 692;      // THEEND

  void SetUp() override {
    CutsceneTest::SetUp();
    for (const char16_t* name : {u"musicTheme", u"musicYolk"}) {
      music[name] = std::make_unique<SoundStream>(1, u"music.ogg");
      engine->pResourceManager->addResource(music[name].get(), name);
    }
    for (const char16_t* name :
         {u"pop", u"needleScratch", u"yolkBeamCharge", u"loseClothing", u"eggSplat", u"glassSqueak", u"yolkBeamSound",
          u"plasmaMiss", u"skid", u"saucerEngine", u"doorBell", u"explosionPlayer", u"bonk", u"rock1", u"cometWhoosh",
          u"hyperspaceEngine", u"explosionMedium", u"explosionBoss"}) {
      const bool bLoop = UString(name) == u"yolkBeamSound" || UString(name) == u"plasmaMiss";
      sounds[name] = std::make_unique<Sound>(bLoop ? 1 : 0, 4, u"beep.ogg");
      engine->pResourceManager->addResource(sounds[name].get(), name);
    }
    struct Art {
      const char16_t* name;
      int skins, width, height;
    };
    for (const Art& a : {Art{u"starfield", 1, 64, 64},     Art{u"spaceship360", 16, 32, 32},
                         Art{u"exhaust", 1, 16, 16},       Art{u"exhaustSpaceship", 4, 32, 64},
                         Art{u"circleBlur", 5, 16, 16},    Art{u"sun", 1, 64, 64},
                         Art{u"sunCorona", 1, 64, 64},     Art{u"earth", 1, 128, 64},
                         Art{u"spaceBurger", 2, 32, 32},   Art{u"introEgg", 1, 16, 16},
                         Art{u"splatWhite", 1, 32, 32},    Art{u"splatYolk", 1, 16, 16},
                         Art{u"introGrennox", 6, 32, 32},  Art{u"underConstruction", 1, 64, 32},
                         Art{u"introBoss", 1, 32, 32},     Art{u"chickenWings", 5, 32, 32},
                         Art{u"fryingPan", 8, 16, 16},     Art{u"taperBeamYolk", 1, 256, 16},
                         Art{u"blackHole", 1, 64, 64},     Art{u"energyPull", 1, 32, 8},
                         Art{u"mapMarker", 1, 16, 16},     Art{u"roadSignFood", 1, 64, 64},
                         Art{u"confusingSign", 1, 64, 64}, Art{u"billboard", 1, 128, 64},
                         Art{u"asteroid", 41, 32, 32},     Art{u"grandOpening", 1, 64, 32},
                         Art{u"saturn", 1, 64, 32},        Art{u"enterprise", 1, 64, 32},
                         Art{u"comet", 1, 32, 32},         Art{u"cometTail", 1, 64, 16},
                         Art{u"asteroidLava", 20, 32, 32}, Art{u"flyingSaucer", 8, 32, 16},
                         Art{u"explosion", 4, 32, 32},     Art{u"smoke", 3, 32, 32},
                         Art{u"flareBig", 1, 64, 64},      Art{u"spark", 2, 16, 16},
                         Art{u"ring2", 1, 64, 16}})
      addArt(a.name, a.skins, a.width, a.height);
    engine->pResourceManager->addResource(font.get(), u"fontMedium");
    engine->pResourceManager->addResource(font.get(), u"fontSmallOutline");
    useStoryTexts(0);
  }

  void TearDown() override {
    sounds.clear();
    CutsceneTest::TearDown();
  }

  // The story's texts of the shipped language in the test's table, read as the current language.
  void useStoryTexts(int language) {
    for (int key = FIRST_STORY_KEY; key <= LAST_STORY_KEY; ++key)
      texts.texts[0][key] = engineTexts->texts[language][key];
    texts.texts[0][THE_END_KEY] = engineTexts->texts[language][THE_END_KEY];
  }

  // The frame step of the scene runs: every cue time of the scripts is a whole number of frames.
  static constexpr double STORY_FRAME = 1.0 / 64;

  // What a scene shows in the first frame whose clock reaches a time.
  struct Check {
    double time;
    const char* state;
    std::function<void()> check;
  };
  // Plays the scene from where it is to its end in frames of dt, fading through the fixture's
  // transition, and makes each check in the first frame that reaches its time.
  void playChecking(ContextCutscene& scene, double dt, std::vector<Check> waiting) {
    scene.transition = &transition;
    setFrameStep(dt);
    while (!scene.bFinished) {
      scene.update(0.0, 0.0);
      for (auto check = waiting.begin(); check != waiting.end();) {
        if (check->time > scene.time) {
          ++check;
          continue;
        }
        SCOPED_TRACE(testing::Message() << check->state << " at " << scene.time << " s");
        check->check();
        check = waiting.erase(check);
      }
    }
    for (const Check& check : waiting)
      ADD_FAILURE() << check.state << ": the scene ended before " << check.time << " s";
  }

  // The actors of a kind on the scene's actor layer, in drawing order.
  template <class Actor>
  static std::vector<Actor*> actorsOf(const ContextCutscene& scene) {
    std::vector<Actor*> found;
    for (ChildIterator it(scene.actorLayer, 0); !it.bDone; it.next())
      if (auto* actor = dynamic_cast<Actor*>(it.current)) found.push_back(actor);
    return found;
  }

  // Voices and streams of the mixer that play on after every sound of a second more has ended.
  int playingAfterASecond() {
    env->render(RATE);
    return mixer().countPlaying();
  }
  // The voices of a sound in use, started or held by a channel.
  int voicesInUse(const char16_t* sound) { return mixer().sampleGetChannels(sounds[sound]->pSample); }

  std::map<UString, std::unique_ptr<Sound>> sounds;
};
