// Music streams: creation now or on first use, play from a fraction, volume with the silenced
// mark and fades, release and the byte total, and resumption after a device loss.

#include <gtest/gtest.h>

#include "core/ErrorManager.h"
#include "runtime/SoundStream.h"
#include "runtime/XafMode.h"
#include "support/AudioTestSupport.h"

using namespace testsupport;

namespace {

constexpr int RATE = 8000;
// A sample takes two bytes, so 8000 samples make 16000 bytes.
constexpr std::int64_t LENGTH = RATE * 2;  // one second, mono, in bytes

class SoundStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // The output runs at the tone's own rate, so rendering n frames moves a playing stream by n
    // samples, or 2n bytes.
    env.config.setInt(u"XafAudio", u"frequency", RATE);
    env.start();
    env.writeTone("music.ogg", RATE, RATE);
  }
  platform::AudioMixer& mixer() { return env.audio->getMixer(); }
  bool playing(const SoundStream& stream) {
    return mixer().channelIsActive(stream.pStream) == platform::AUDIO_ACTIVE_PLAYING;
  }
  float volume(const SoundStream& stream) {
    // No volume is negative, so a failed read shows as -1 and can't pass for silence.
    float value = -1.0f;
    mixer().channelGetAttribute(stream.pStream, platform::AUDIO_ATTRIB_VOL, value);
    return value;
  }
  // Loses the device and gets it back, as the engine steps its modes.
  void loseDevice(SoundStream& stream) {
    // The audio manager gets each step before the stream does, because the stream starts playing
    // again inside its own handler for the last step.
    for (auto [from, to] : {std::pair{MODE_OK, MODE_PAUSED},
                            {MODE_PAUSED, MODE_FROZEN},
                            {MODE_FROZEN, MODE_PAUSED},
                            {MODE_PAUSED, MODE_OK}}) {
      env.audio->onXAFmodeChange(from, to);
      stream.onXAFmodeChange(from, to);
    }
  }

  AudioEnvironment env;
};

}  // namespace

TEST_F(SoundStreamTest, CreatesNowOrOnFirstUseAndCountsItsData) {
  SoundStream now(1, u"music.ogg");
  EXPECT_NE(now.pStream, 0u);
  std::int64_t size = now.sourceData.data.length();
  EXPECT_EQ(env.streamBytes(), size);
  EXPECT_EQ(mixer().channelGetLength(now.pStream), LENGTH);

  // From here on a constructor leaves the stream unmade until play(), yet a missing file is still
  // fatal at construction.
  env.files->bEnableDelayedLoad = true;
  SoundStream later(1, u"music.ogg");
  EXPECT_EQ(later.pStream, 0u);
  EXPECT_FALSE(later.sourceData.isLoaded());
  EXPECT_THROW(SoundStream(1, u"missing.ogg"), FatalError);
  later.play();
  EXPECT_TRUE(playing(later));
  // Two streams of the same file each count their own data.
  EXPECT_EQ(env.streamBytes(), 2 * size);

  later.release();
  EXPECT_EQ(later.pStream, 0u);
  EXPECT_FALSE(later.sourceData.isLoaded());
  EXPECT_EQ(env.streamBytes(), size);
  // Purge releases only a stream that is not playing.
  now.play();
  now.purge();
  EXPECT_NE(now.pStream, 0u);
  mixer().channelStop(now.pStream);
  now.purge();
  EXPECT_EQ(now.pStream, 0u);
  EXPECT_EQ(env.streamBytes(), 0);
}

TEST_F(SoundStreamTest, PlayStartsFromTheBeginningOrAFractionButNeverRestarts) {
  SoundStream stream(1, u"music.ogg");
  stream.play(0.5f);
  EXPECT_EQ(mixer().channelGetPosition(stream.pStream), LENGTH / 2);
  env.render(800);
  stream.setVolume(0.5f);
  stream.play();  // plays already: same place, same volume
  // Half of 16000 bytes is 8000, and 800 rendered frames add 1600, so the place is 9600.
  EXPECT_EQ(mixer().channelGetPosition(stream.pStream), LENGTH / 2 + 1600);
  EXPECT_EQ(volume(stream), 0.5f);
  mixer().channelStop(stream.pStream);
  // A play() that really starts goes back to 0 and to full volume, dropping the 0.5 set earlier.
  stream.play();
  EXPECT_EQ(mixer().channelGetPosition(stream.pStream), 0);
  EXPECT_EQ(volume(stream), 1.0f);
}

TEST_F(SoundStreamTest, VolumeMarksSilenceAndAFadeStopsTheStream) {
  SoundStream stream(1, u"music.ogg");
  stream.play();
  struct Case {
    float volume;
    float applied;
    bool bSilenced;
  };
  // Volumes are clamped to the range 0 to 1, and the mark follows the clamped value: -1 and 0 both
  // set it, 2 and 0.3 both clear it.
  for (Case c : {Case{-1.0f, 0.0f, true}, Case{2.0f, 1.0f, false}, Case{0.0f, 0.0f, true}, Case{0.3f, 0.3f, false}}) {
    stream.setVolume(c.volume);
    EXPECT_EQ(volume(stream), c.applied) << c.volume;
    EXPECT_EQ(stream.bSilenced, c.bSilenced) << c.volume;
  }
  // Fades from the 0.3 left by the last case to 0 over two seconds, so one second of output brings
  // it to 0.15. The mark is set at once, while the stream can still be heard.
  stream.setVolume(0.0f, 2.0f);
  EXPECT_TRUE(stream.bSilenced);
  env.render(RATE);
  EXPECT_NEAR(volume(stream), 0.15f, 0.001f);
  // The 10 extra frames carry the output past the end of the fade, where the stream stops.
  env.render(RATE + 10);
  EXPECT_FALSE(playing(stream));
  stream.play();
  EXPECT_TRUE(playing(stream));
  EXPECT_EQ(mixer().channelGetPosition(stream.pStream), 0);
}

TEST_F(SoundStreamTest, AudibleMusicResumesAfterADeviceLossAndSilencedMusicStaysOff) {
  SoundStream music(1, u"music.ogg");
  music.play();
  music.setVolume(0.4f);
  // A quarter of a second is 2000 samples, or 4000 of the 16000 bytes, which gives the resume
  // position of 0.25.
  env.render(RATE / 4);
  music.onXAFmodeChange(MODE_OK, MODE_PAUSED);  // nothing happens yet
  EXPECT_NE(music.pStream, 0u);
  env.audio->onXAFmodeChange(MODE_OK, MODE_PAUSED);
  music.onXAFmodeChange(MODE_PAUSED, MODE_FROZEN);
  EXPECT_EQ(music.pStream, 0u);
  EXPECT_FALSE(music.sourceData.isLoaded());
  EXPECT_EQ(env.streamBytes(), 0);
  EXPECT_FLOAT_EQ(music.resumePosition, 0.25f);
  // Leaving the frozen mode is not enough: the stream stays unmade until the step to MODE_OK.
  music.onXAFmodeChange(MODE_FROZEN, MODE_PAUSED);
  EXPECT_EQ(music.pStream, 0u);
  env.audio->onXAFmodeChange(MODE_PAUSED, MODE_OK);
  music.onXAFmodeChange(MODE_PAUSED, MODE_OK);
  EXPECT_TRUE(playing(music));
  EXPECT_EQ(mixer().channelGetPosition(music.pStream), LENGTH / 4);
  // The position survives the loss but the volume does not: the 0.4 set before is back at 1.
  EXPECT_EQ(volume(music), 1.0f);
  EXPECT_EQ(music.resumePosition, 0.0f);

  // A negative volume sets the silenced mark, and a marked stream is not made again when the
  // device returns.
  music.setVolume(-1.0f);
  loseDevice(music);
  EXPECT_EQ(music.pStream, 0u);

  SoundStream stopped(1, u"music.ogg");
  loseDevice(stopped);
  EXPECT_EQ(stopped.pStream, 0u);
}

TEST_F(SoundStreamTest, ADeletedStreamStopsBeingTheCurrentMusic) {
  auto stream = std::make_unique<SoundStream>(1, u"music.ogg");
  // The manager holds a plain pointer to the stream, so deleting the stream has to clear it.
  env.audio->setCurrentMusic(stream.get());
  stream.reset();
  EXPECT_EQ(env.audio->pCurrentMusic, nullptr);
  EXPECT_EQ(mixer().countPlaying(), 0);
}

TEST(SoundStreamMuted, LoadsAndPlaysNothing) {
  AudioEnvironment env;
  env.config.setBool(u"XafAudio", u"bNoAudio", true);
  env.start();
  env.writeTone("music.ogg", RATE, RATE);
  SoundStream stream(1, u"music.ogg");
  stream.play();
  stream.setVolume(0.5f, 1.0f);
  // Without audio the handle stays 0, and play() and setVolume() must both accept that.
  EXPECT_EQ(stream.pStream, 0u);
  EXPECT_FALSE(stream.sourceData.isLoaded());
  EXPECT_EQ(env.streamBytes(), 0);
  EXPECT_EQ(env.audio->getMixer().countPlaying(), 0);
}
