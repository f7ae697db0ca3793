// The sound emitter on the tests' audio environment (voices, volumes, pans and slides read back
// from the mixer) beside a headless engine whose screen width sets the pan: the hand-over between
// voices, fades, the client-side guard, a start refused by the replay interval, the pan rule and
// what the destructor leaves playing.

#include <gtest/gtest.h>

#include <optional>

#include "core/CoreServices.h"
#include "effects/SoundEmitter.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "support/AudioTestSupport.h"
#include "support/ObjectTestSupport.h"
#include "support/RenderTestSupport.h"

using namespace testsupport;

namespace {

constexpr int RATE = 22050;

// The tests follow voices by their mixer handle, because the emitter drops its channel while the
// voice may still be fading.
class SoundEmitterTest : public RenderTest {
 protected:
  // The order matters: the frequency is set before the environment starts, and the tone is written
  // before the Sound that names it is made.
  void SetUp() override {
    RenderTest::SetUp();
    env.emplace();
    env->config.setInt(u"XafAudio", u"frequency", RATE);
    env->start();
    env->writeTone("hum.ogg", RATE, RATE * 2);
    sound.emplace(0, 4, u"hum.ogg");
    previousRole = coreServices().currentRole;
  }
  // Undoes the setup backwards. Tests point currentRole at an ObjectTable of their own, so that is
  // put back first, and the sound goes before the environment whose mixer plays its sample.
  void TearDown() override {
    coreServices().currentRole = previousRole;
    sound.reset();
    env.reset();
    RenderTest::TearDown();
  }

  platform::AudioMixer& mixer() { return env->audio->getMixer(); }
  float attribute(platform::AudioHandle voice, int attrib) {
    // A value that no test expects, so a failed read shows up as a mismatch.
    float value = -99.0f;
    mixer().channelGetAttribute(voice, attrib, value);
    return value;
  }
  bool playing(platform::AudioHandle voice) { return mixer().channelIsActive(voice) == platform::AUDIO_ACTIVE_PLAYING; }
  // Output of that many seconds.
  void renderSeconds(double seconds) { env->render(static_cast<int>(seconds * RATE)); }

  std::optional<AudioEnvironment> env;
  std::optional<Sound> sound;
  RoleInterface* previousRole = nullptr;
};

}  // namespace

TEST_F(SoundEmitterTest, ANewSoundStartsWhileTheOldVoiceSlidesToSilence) {
  SoundEmitter emitter;
  emitter.play(&*sound, Vector3f(0.0f, 0.0f, 0.0f), 0.5f, 0.0);
  ASSERT_NE(nullptr, emitter.channel);
  const platform::AudioHandle first = emitter.channel->hChannel;
  EXPECT_TRUE(emitter.channel->bStarted);
  // The pitch argument of 0.5 is added to 1: 1.5 × 22050 = 33075.
  EXPECT_EQ(1.5f * RATE, attribute(first, platform::AUDIO_ATTRIB_FREQ));
  EXPECT_EQ(1.0f, attribute(first, platform::AUDIO_ATTRIB_VOL));

  // A start can be refused when it follows the last one too closely, so time passes between the
  // two.
  env->clock.advanceMilliseconds(100);
  emitter.play(&*sound, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 0.5);
  const platform::AudioHandle second = emitter.channel->hChannel;
  ASSERT_NE(first, second);
  EXPECT_TRUE(mixer().channelIsSliding(first, platform::AUDIO_ATTRIB_VOL));
  EXPECT_EQ(0.0f, attribute(second, platform::AUDIO_ATTRIB_VOL)) << "a fade-in starts from silence";
  EXPECT_TRUE(mixer().channelIsSliding(second, platform::AUDIO_ATTRIB_VOL));

  // The old voice fades over 0.25 s and the new one rises over 0.5 s. After 0.2 s the old one is
  // still audible; after 0.3 s it has ended and the new one is at 0.3 / 0.5 = 0.6; after 0.6 s the
  // new one is at full volume.
  renderSeconds(0.2);
  EXPECT_TRUE(playing(first)) << "still fading";
  EXPECT_GT(attribute(first, platform::AUDIO_ATTRIB_VOL), 0.0f);
  renderSeconds(0.1);
  EXPECT_FALSE(playing(first)) << "silent after a quarter second";
  EXPECT_TRUE(playing(second));
  EXPECT_NEAR(0.6f, attribute(second, platform::AUDIO_ATTRIB_VOL), 0.01f);
  renderSeconds(0.3);
  EXPECT_EQ(1.0f, attribute(second, platform::AUDIO_ATTRIB_VOL));

  // The emitter lets go of its channel at once, while the voice needs another 0.1 s to fade out.
  emitter.stop(0.1);
  EXPECT_EQ(nullptr, emitter.channel);
  EXPECT_TRUE(playing(second));
  renderSeconds(0.11);
  EXPECT_FALSE(playing(second));
}

TEST_F(SoundEmitterTest, AnIdleEmitterIgnoresPanAndStop) {
  SoundEmitter emitter;
  // With no channel, both calls must leave everything as it is, without touching the null or
  // starting a voice.
  emitter.setPan(Vector3f(300.0f, 0.0f, 0.0f));
  emitter.stop(0.25);
  EXPECT_EQ(nullptr, emitter.channel);
  EXPECT_EQ(0, mixer().countPlaying());
}

TEST_F(SoundEmitterTest, PlaysOnlyOnTheClientSide) {
  ObjectTable role;
  coreServices().currentRole = &role;
  role.bExecutesOnServer = true;
  SoundEmitter emitter;
  emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
  EXPECT_EQ(nullptr, emitter.channel) << "the server's copy of a shot stays silent";
  EXPECT_EQ(0, mixer().countPlaying());

  // bExecutesOnServer stays on; changing bServer alone lets the sound start.
  role.bServer = false;
  emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
  ASSERT_NE(nullptr, emitter.channel);
  EXPECT_EQ(1, mixer().countPlaying());
  EXPECT_TRUE(role.bExecutesOnServer) << "the role's flag is restored";
}

TEST_F(SoundEmitterTest, ARefusedStartLeavesASilentVoiceThatIsStillFadedAndReleased) {
  sound->minReplayInterval = 1.0;
  // Five seconds pass so that the first start is accepted; the second, 0.1 s later, falls inside
  // the 1 s interval.
  env->clock.advanceMilliseconds(5000);
  SoundEmitter emitter;
  emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
  const platform::AudioHandle started = emitter.channel->hChannel;
  env->clock.advanceMilliseconds(100);
  emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
  ASSERT_NE(nullptr, emitter.channel);
  EXPECT_FALSE(emitter.channel->bStarted) << "too soon after the last start";
  EXPECT_EQ(1, mixer().countPlaying());
  EXPECT_TRUE(mixer().channelIsSliding(started, platform::AUDIO_ATTRIB_VOL)) << "the old voice fades all the same";

  const platform::AudioHandle silent = emitter.channel->hChannel;
  // The new voice never started, so there is nothing to fade and stop has to free it directly. The
  // one channel left on the sample is the old voice, still in its slide because nothing has been
  // rendered.
  emitter.stop(0.25);
  EXPECT_EQ(nullptr, emitter.channel);
  EXPECT_FALSE(playing(silent));
  EXPECT_EQ(1, mixer().sampleGetChannels(sound->pSample)) << "the silent voice is released";
}

TEST_F(SoundEmitterTest, PansByScreenX) {
  struct Case {
    int width;
    float x;
    float pan;
  };
  // The pan is x over half the width, cut to -1..1: 200 / 400 = 0.5. The half is a whole number,
  // as width 801 shows: 400 / 400 = 1, not 400 / 400.5. Widths 0 and 1 have a half of 0, where the
  // pan must be 0 instead of the result of a division by zero.
  const Case cases[] = {
      {800, 0.0f, 0.0f},     {800, -400.0f, -1.0f}, {800, 400.0f, 1.0f}, {800, 200.0f, 0.5f},
      {800, -900.0f, -1.0f}, {800, 5000.0f, 1.0f},  {801, 400.0f, 1.0f}, {0, 123.0f, 0.0f},
      {0, -50.0f, 0.0f},     {1, 0.0f, 0.0f},       {1, -7.0f, 0.0f},    {1, 7.0f, 0.0f},
  };
  SoundEmitter emitter;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", x " << c.x);
    graphics->screenWidth = c.width;
    env->clock.advanceMilliseconds(10);
    emitter.play(&*sound, Vector3f(c.x, 0.0f, 0.0f), 0.0f, 0.0);
    EXPECT_FLOAT_EQ(c.pan, attribute(emitter.channel->hChannel, platform::AUDIO_ATTRIB_PAN));
    // Moves the running voice without a new start; mirroring x flips the sign, from 0.5 to -0.5.
    emitter.setPan(Vector3f(-c.x, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(c.pan == 0.0f ? 0.0f : -c.pan, attribute(emitter.channel->hChannel, platform::AUDIO_ATTRIB_PAN));
  }
}

TEST_F(SoundEmitterTest, DestroyedWithARoleItFadesOutAndWithoutOneItLeavesTheVoicePlaying) {
  // Declared outside the blocks so that it outlives the first emitter, whose destructor runs at
  // the closing brace and still finds it as the current role. The handles are copied out because
  // the emitters are gone when the voices are checked.
  ObjectTable role;
  role.bServer = false;
  platform::AudioHandle faded;
  {
    coreServices().currentRole = &role;
    SoundEmitter emitter;
    emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
    faded = emitter.channel->hChannel;
  }
  EXPECT_TRUE(mixer().channelIsSliding(faded, platform::AUDIO_ATTRIB_VOL));

  platform::AudioHandle kept;
  {
    coreServices().currentRole = nullptr;
    env->clock.advanceMilliseconds(10);
    SoundEmitter emitter;
    emitter.play(&*sound, Vector3f(), 0.0f, 0.0);
    kept = emitter.channel->hChannel;
  }
  renderSeconds(0.3);
  EXPECT_FALSE(playing(faded));
  EXPECT_TRUE(playing(kept)) << "a started voice is never stopped without a role";
  EXPECT_EQ(1.0f, attribute(kept, platform::AUDIO_ATTRIB_VOL));
}
