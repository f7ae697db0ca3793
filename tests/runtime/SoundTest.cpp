// Sounds and their voices: loading on demand, the byte total, frequencies, volume and pan with
// slides, the replay interval on the engine clock, random pitch, and release on a device loss.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/XafMode.h"
#include "support/AudioTestSupport.h"

using namespace testsupport;

namespace {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    env.config.setInt(u"XafAudio", u"frequency", 22050);
    env.start();
    env.writeTone("shot.ogg", 22050, 2205);
  }
  platform::AudioMixer& mixer() { return env.audio->getMixer(); }
  float attribute(const SoundChannel& channel, int attrib) {
    float value = -1.0f;
    mixer().channelGetAttribute(channel.hChannel, attrib, value);
    return value;
  }
  // The frequencies of the voices playing now, lowest first.
  std::vector<float> playingFrequencies() {
    std::vector<float> frequencies;
    for (platform::AudioHandle h = 1; h < 1000; ++h) {
      float value = 0.0f;
      if (mixer().channelIsActive(h) == platform::AUDIO_ACTIVE_PLAYING &&
          mixer().channelGetAttribute(h, platform::AUDIO_ATTRIB_FREQ, value))
        frequencies.push_back(value);
    }
    std::sort(frequencies.begin(), frequencies.end());
    return frequencies;
  }

  AudioEnvironment env;
};

}  // namespace

TEST_F(SoundTest, LoadsAtOnceOrOnFirstNeedAndCountsItsBytes) {
  Sound now(0, 2, u"shot.ogg");
  EXPECT_NE(now.pSample, 0u);
  EXPECT_EQ(now.info.freq, 22050u);
  EXPECT_EQ(now.info.length, 2205u * 2);
  EXPECT_EQ(env.sampleBytes(), 2205 * 2);

  env.files->bEnableDelayedLoad = true;
  Sound later(1, 3, u"shot.ogg");
  EXPECT_EQ(later.pSample, 0u);
  EXPECT_THROW(Sound(0, 1, u"missing.ogg"), FatalError);
  later.play();
  EXPECT_NE(later.pSample, 0u);
  EXPECT_EQ(later.info.flags & platform::AUDIO_SAMPLE_LOOP, platform::AUDIO_SAMPLE_LOOP);
  EXPECT_EQ(later.info.max, 3u);
  EXPECT_EQ(env.sampleBytes(), 2 * 2205 * 2);

  // A device loss releases the sample; the next use loads it again.
  later.onXAFmodeChange(MODE_OK, MODE_PAUSED);
  EXPECT_NE(later.pSample, 0u);
  later.onXAFmodeChange(MODE_PAUSED, MODE_FROZEN);
  EXPECT_EQ(later.pSample, 0u);
  EXPECT_EQ(env.sampleBytes(), 2205 * 2);
  SoundChannel channel(&later);
  EXPECT_NE(later.pSample, 0u);

  // Purge keeps a sample with a voice in use and releases an idle one.
  later.purge();
  EXPECT_NE(later.pSample, 0u);
  now.purge();
  EXPECT_EQ(now.pSample, 0u);
}

TEST_F(SoundTest, ADelayedSoundIsDecodedAheadOfItsFirstPlayAndNeverAgainWhileItLives) {
  env.files->bEnableDelayedLoad = true;
  Sound later(0, 2, u"shot.ogg");
  EXPECT_EQ(later.pSample, 0u);
  // The bytes went to the decoding thread with the sound: the file is no longer needed.
  std::filesystem::remove("shot.ogg");
  later.play();
  ASSERT_NE(later.pSample, 0u);
  EXPECT_TRUE(later.isPrepared());
  EXPECT_EQ(later.info.length, 2205u * 2);

  // Released on a device loss and made again from the kept frames, with nothing read or decoded.
  later.onXAFmodeChange(MODE_PAUSED, MODE_FROZEN);
  EXPECT_EQ(later.pSample, 0u);
  later.play();
  EXPECT_NE(later.pSample, 0u);
  EXPECT_EQ(env.sampleBytes(), 2205 * 2);

  EXPECT_EQ(env.audio->getDecodeQueue().pending(), 0u);
}

// Readying the sounds ahead of play makes the sample of a sound that decodes and passes over one
// that does not: its first play is fatal, naming the file, and so is every later one, without the
// file being read again.
TEST_F(SoundTest, ADelayedDamagedFileIsFatalAtItsFirstPlay) {
  writeFile("broken.ogg", randomBytes(400));
  env.files->bEnableDelayedLoad = true;
  Sound broken(0, 1, u"broken.ogg");
  Sound good(0, 1, u"shot.ogg");
  EXPECT_TRUE(good.readySample());
  EXPECT_NE(good.pSample, 0u);
  EXPECT_FALSE(broken.readySample());
  EXPECT_EQ(broken.pSample, 0u);
  for (int play = 0; play < 2; ++play) {
    try {
      broken.play();
      FAIL();
    } catch (const FatalError& error) {
      EXPECT_NE(error.text.find(u"Error: BASS_ERROR_FILEFORM\n Statement: pSample = BASS_SampleLoad( true, "),
                UString::npos);
      EXPECT_NE(error.text.find(u"\n Resource: broken.ogg"), UString::npos) << toUtf8(error.text);
    }
    EXPECT_EQ(broken.pSample, 0u);
    std::filesystem::remove("broken.ogg");
  }
  EXPECT_FALSE(broken.readySample());
}

TEST_F(SoundTest, ADelayedSoundLoadsFromWhereTheFileManagerReadWhenItWasMade) {
  env.files->bEnableDelayedLoad = true;
  env.files->bUseWad = true;  // no archive is mounted: only a read from the disk finds the file
  env.files->bReadFromDisk = true;
  Sound fromDisk(0, 1, u"shot.ogg");
  env.files->bReadFromDisk = false;
  EXPECT_EQ(fromDisk.pSample, 0u);
  fromDisk.play();
  EXPECT_NE(fromDisk.pSample, 0u);
  EXPECT_FALSE(env.files->bReadFromDisk) << "the file manager's own choice is back";
  EXPECT_THROW(Sound(0, 1, u"shot.ogg"), FatalError) << "made now, the sound looks in the archives";
}

TEST_F(SoundTest, DamagedFileIsFatalWithTheCallAndTheErrorName) {
  writeFile("broken.ogg", randomBytes(400));
  try {
    Sound broken(0, 1, u"broken.ogg");
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_NE(error.text.find(u"Error: BASS_ERROR_FILEFORM\n Statement: pSample = BASS_SampleLoad( true, "),
              UString::npos);
    EXPECT_NE(error.text.find(u"Function: Sound::recreateSound()"), UString::npos);
  }
  EXPECT_THROW(SoundChannel(nullptr), FatalError);
}

TEST_F(SoundTest, ChannelSettersFollowTheirRules) {
  Sound sound(0, 4, u"shot.ogg");
  SoundChannel channel(&sound);
  struct Case {
    float value;
    float hz;
  };
  for (Case c : {Case{1.5f, 33075.0f}, Case{8000.0f, 8000.0f}, Case{100.0f, 2205000.0f}, Case{-2.0f, 22050.0f}}) {
    channel.setFrequency(c.value);
    EXPECT_EQ(attribute(channel, platform::AUDIO_ATTRIB_FREQ), c.hz) << c.value;
  }
  channel.setPan(3.0f);
  EXPECT_EQ(attribute(channel, platform::AUDIO_ATTRIB_PAN), 1.0f);
  channel.setPan(-0.25f);
  EXPECT_EQ(attribute(channel, platform::AUDIO_ATTRIB_PAN), -0.25f);
  channel.setVolume(4.0f);
  EXPECT_EQ(attribute(channel, platform::AUDIO_ATTRIB_VOL), 1.0f);
  channel.setVolume(0.0f);  // silenced at once, not stopped
  channel.play();
  env.render(1000);
  EXPECT_EQ(mixer().channelIsActive(channel.hChannel), platform::AUDIO_ACTIVE_PLAYING);

  // A fade to 0 over 0.25 s stops the voice after 250 ms of output.
  env.writeTone("long.ogg", 22050, 22050);
  Sound longSound(0, 1, u"long.ogg");
  SoundChannel fading(&longSound);
  fading.play();
  fading.setVolume(0.0f, 0.25f);
  env.render(22050 / 4 - 50);
  EXPECT_EQ(mixer().channelIsActive(fading.hChannel), platform::AUDIO_ACTIVE_PLAYING);
  EXPECT_GT(attribute(fading, platform::AUDIO_ATTRIB_VOL), 0.0f);
  env.render(100);
  EXPECT_EQ(mixer().channelIsActive(fading.hChannel), platform::AUDIO_ACTIVE_STOPPED);

  // A frequency slide moves in whole milliseconds.
  SoundChannel sliding(&sound);
  sliding.setFrequency(2.0f, 0.1f);
  env.render(22050 / 20);
  EXPECT_NEAR(attribute(sliding, platform::AUDIO_ATTRIB_FREQ), 1.5f * 22050, 30.0f);
}

TEST_F(SoundTest, ReplayIntervalCountsOverAllVoicesOnTheEngineClock) {
  Sound sound(0, 5, u"shot.ogg");
  sound.minReplayInterval = 0.025;
  env.clock.advanceMilliseconds(1000);
  sound.play();
  EXPECT_EQ(mixer().countPlaying(), 1);
  env.clock.advanceMilliseconds(20);
  sound.play();  // too soon: nothing starts and the temporary voice is stopped
  EXPECT_EQ(mixer().countPlaying(), 1);
  EXPECT_EQ(mixer().sampleGetChannels(sound.pSample), 1);
  SoundChannel kept(&sound);
  kept.play();
  EXPECT_FALSE(kept.bStarted);
  env.clock.advanceMilliseconds(10);
  kept.play();
  EXPECT_TRUE(kept.bStarted);
  EXPECT_EQ(mixer().countPlaying(), 2);
  EXPECT_NEAR(sound.lastStartTime, env.timeKeeper.getTime(), 1e-9);
}

TEST_F(SoundTest, PlayDrawsItsPitchFromTheLocalGenerator) {
  Sound sound(0, 5, u"shot.ogg");
  sound.pitchMin = -0.1f;
  sound.pitchMax = 0.1f;
  for (std::uint32_t seed : {1u, 12345u, 0xdeadbeefu}) {
    localRandomSeed() = seed;
    std::uint32_t next = seed * 214013u + 2531011u;
    float factor = 1.0f - 0.1f + 0.2f * static_cast<float>(next >> 16) / 65536.0f;
    float hz = 0.0f;
    sound.play();
    // The newest voice is the one just started: find it among the sample's voices.
    for (platform::AudioHandle h = 1; h < 1000; ++h) {
      float value = 0.0f;
      if (mixer().channelGetPosition(h) == 0 && mixer().channelGetAttribute(h, platform::AUDIO_ATTRIB_FREQ, value))
        hz = value;
    }
    EXPECT_NEAR(hz, factor * 22050.0f, 0.5f) << seed;
    EXPECT_GE(hz, 0.9f * 22050.0f);
    EXPECT_LE(hz, 1.1f * 22050.0f);
    env.render(10);
  }
}

TEST_F(SoundTest, AnUnstartedChannelStopsItsVoiceAndAStartedOnePlaysOn) {
  Sound sound(0, 2, u"shot.ogg");
  platform::AudioHandle started;
  {
    SoundChannel a(&sound);
    SoundChannel b(&sound);
    a.play();
    started = a.hChannel;
    EXPECT_EQ(mixer().sampleGetChannels(sound.pSample), 2);
  }
  EXPECT_EQ(mixer().sampleGetChannels(sound.pSample), 1);
  EXPECT_EQ(mixer().channelIsActive(started), platform::AUDIO_ACTIVE_PLAYING);
}

TEST_F(SoundTest, PlayAtFrequencyAddsAVoiceAtThatFrequency) {
  Sound sound(0, 3, u"shot.ogg");
  const platform::AudioHandle sample = sound.pSample;
  sound.play();  // no pitch range: the sample's own 22050 Hz
  sound.playAtFrequency(2.0f);
  sound.playAtFrequency(8000.0f);
  EXPECT_EQ(sound.pSample, sample) << "the sample is not loaded again";
  EXPECT_EQ(env.sampleBytes(), 2205 * 2);
  EXPECT_EQ(mixer().sampleGetChannels(sample), 3);
  EXPECT_EQ(playingFrequencies(), (std::vector<float>{8000.0f, 22050.0f, 44100.0f}));
}
