// The audio service: its settings, the device report, the choice of device with the silent
// fallback, output pause with the engine mode, the current music and the error names.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/ErrorManager.h"
#include "runtime/Sound.h"
#include "runtime/SoundStream.h"
#include "runtime/XafMode.h"
#include "support/AudioTestSupport.h"
#include "support/LogCapture.h"

using namespace testsupport;

namespace {

// Gives the index of the first line equal to text, or lines.size() when there is none, so a result
// has to be checked before it is used to index the vector.
std::ptrdiff_t lineIndex(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) - lines.begin();
}

}  // namespace

TEST(XafAudio, OpensTheDefaultDeviceAndReportsWhatItFinds) {
  AudioEnvironment env;
  XafAudio& audio = env.start();
  EXPECT_FALSE(audio.bNoAudio);
  EXPECT_EQ(audio.frequency, 22050);
  EXPECT_EQ(env.record->openedDevice, -1);
  // Missing keys are written with their defaults.
  EXPECT_EQ(env.config.getString(u"XafAudio", u"bNoAudio"), u"No");
  EXPECT_EQ(env.config.getInt(u"XafAudio", u"frequency"), 22050);
  EXPECT_EQ(env.config.getInt(u"XafAudio", u"channels"), 32);

  std::vector<std::string> lines = env.log.texts();
  const std::string f = "XafAudio::XafAudio(): ";
  // The start-up lines are compared as one unbroken run, so an extra, missing or reordered line
  // among them fails the test. The lines after the run are only looked up by content.
  std::vector<std::string> expected = {
      f + "Starting...",
      f + "Using BASS version 02040a08",
      f + "Available audio devices: ",
      f + "-1.  (default device)",
      f + "0.  No sound (driver=none) flags=ENABLED  ",
      f + "1.  Speakers (driver=pulse) flags=ENABLED  ",
      f + "2.  Headset (driver=none) flags=ENABLED  ",
      f + "Creating audio: 22050 Hz.",
      f + "Attempting to initialize device -1...",
      f + "...success!",
      "\tinfo.flags: DSCAPS_CONTINUOUSRATE DSCAPS_SECONDARYSTEREO DSCAPS_SECONDARY16BIT",
      "\t(unsupported)  DSCAPS_EMULDRIVER DSCAPS_CERTIFIED DSCAPS_SECONDARYMONO DSCAPS_SECONDARY8BIT",
      "\tinfo.hwsize: 0",
  };
  // If the first line is missing, first becomes lines.size() and the assertion below stops the
  // test before the loop can index past the end.
  std::size_t first = static_cast<std::size_t>(lineIndex(lines, expected[0]));
  ASSERT_GE(lines.size(), first + expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[first + i], expected[i]) << i;
  EXPECT_TRUE(hasLine(lines, "\tinfo.eax: false"));
  EXPECT_TRUE(hasLine(lines, "\tinfo.initflags: 4"));
  EXPECT_EQ(lines.back(), f + "Started.");
}

// The list given to start() names the devices that refuse to open. The first block refuses only
// the default one, the second refuses every device except the silent device 0.
TEST(XafAudio, TriesTheNextDeviceAndFallsBackToSilence) {
  {
    AudioEnvironment env;
    env.start({-1});
    std::vector<std::string> lines = env.log.texts();
    const std::string f = "XafAudio::XafAudio(): ";
    std::ptrdiff_t failed = lineIndex(lines, f + "... failed with 'BASS_ERROR_DRIVER'");
    // A missing failure line would give lines.size(), which is less than no other index, so this
    // checks that the line exists as well as that it precedes the next attempt.
    EXPECT_LT(failed, lineIndex(lines, f + "Attempting to initialize device 1..."));
    EXPECT_EQ(lines[static_cast<std::size_t>(lineIndex(lines, f + "Attempting to initialize device 1...") + 1)],
              f + "...success!");
    EXPECT_EQ(env.record->openedDevice, 1);
    EXPECT_FALSE(env.audio->bNoAudio);
  }
  {
    AudioEnvironment env;
    XafAudio& audio = env.start({-1, 1, 2});
    std::vector<std::string> lines = env.log.texts();
    EXPECT_TRUE(hasLine(lines, "XafAudio::XafAudio(): Attempting to initialize device 2..."));
    // Device 0 is passed over in the ordinary search, although it is enabled, and is opened only
    // as the mute fallback. The two log texts differ by the "(mute)" suffix, which is how the test
    // tells the cases apart.
    EXPECT_FALSE(hasLine(lines, "XafAudio::XafAudio(): Attempting to initialize device 0..."));
    EXPECT_TRUE(hasLine(lines, "XafAudio::XafAudio(): Attempting to initialize device 0 (mute)..."));
    EXPECT_TRUE(audio.bNoAudio);
    EXPECT_EQ(audio.getSystem().getOpenDevice(), 0);
    // Muted, a sound loads nothing and plays nothing, without an error.
    env.writeTone("click.ogg", 8000, 800);
    Sound sound(0, 2, u"click.ogg");
    sound.play();
    EXPECT_EQ(sound.pSample, 0u);
    EXPECT_EQ(env.sampleBytes(), 0);
    EXPECT_EQ(audio.getMixer().countPlaying(), 0);
  }
}

TEST(XafAudio, MutedByItsSettingOpensOnlyTheSilentDevice) {
  AudioEnvironment env;
  // The settings go in before start() because the service reads them while it is being built.
  env.config.setBool(u"XafAudio", u"bNoAudio", true);
  env.config.setInt(u"XafAudio", u"frequency", 44100);
  XafAudio& audio = env.start();
  std::vector<std::string> lines = env.log.texts();
  std::ptrdiff_t muted = lineIndex(lines, "XafAudio::XafAudio(): Sound has been muted.");
  // The next check reads the line after this one, so the test must stop here if the message was
  // not logged.
  ASSERT_LT(static_cast<std::size_t>(muted), lines.size());
  EXPECT_EQ(lines[static_cast<std::size_t>(muted + 1)],
            "XafAudio::XafAudio(): Attempting to initialize device 0 (mute)...");
  EXPECT_FALSE(hasLine(lines, "XafAudio::XafAudio(): Creating audio: 44100 Hz."));
  EXPECT_EQ(env.record->openedDevice, -2);
  EXPECT_TRUE(audio.bNoAudio);

  // The frequency the options chose is written back at shut-down.
  audio.frequency = 11025;
  // Destroying the service is what saves the frequency. The configuration belongs to the
  // environment and is still there to be read afterwards.
  env.audio.reset();
  EXPECT_EQ(env.config.getInt(u"XafAudio", u"frequency"), 11025);
}

TEST(XafAudio, PausesAndResumesOutputWithTheEngineMode) {
  AudioEnvironment env;
  XafAudio& audio = env.start();
  struct Step {
    int from, to;
    bool bPausedAfter;
  };
  // Walks from running to paused to frozen and back. Output has to stay paused on both steps
  // between paused and frozen.
  const Step steps[] = {{MODE_OK, MODE_PAUSED, true},
                        {MODE_PAUSED, MODE_FROZEN, true},
                        {MODE_FROZEN, MODE_PAUSED, true},
                        {MODE_PAUSED, MODE_OK, false}};
  for (const Step& step : steps) {
    audio.onXAFmodeChange(step.from, step.to);
    EXPECT_EQ(audio.getMixer().isPaused(), step.bPausedAfter) << step.from << "->" << step.to;
  }
  // One pause and one resume over four steps: moving between paused and frozen must not call the
  // device again, which the isPaused() checks alone would not show.
  EXPECT_EQ(env.record->pauses, 1);
  EXPECT_EQ(env.record->resumes, 1);
}

TEST(XafAudio, SwitchesTheCurrentMusic) {
  AudioEnvironment env;
  XafAudio& audio = env.start();
  env.writeTone("a.ogg", 8000, 8000);
  env.writeTone("b.ogg", 8000, 8000);
  SoundStream first(1, u"a.ogg");
  SoundStream second(1, u"b.ogg");
  platform::AudioMixer& mixer = audio.getMixer();

  audio.setCurrentMusic(&first);
  EXPECT_EQ(mixer.channelIsActive(first.pStream), platform::AUDIO_ACTIVE_PLAYING);
  // Playing on for a while moves the position off 0. Without this, a restart caused by the
  // repeated call below would leave the position at 0 and go unnoticed.
  env.render(1000);
  std::int64_t position = mixer.channelGetPosition(first.pStream);
  EXPECT_GT(position, 0);
  audio.setCurrentMusic(&first);  // already current: nothing happens
  EXPECT_EQ(mixer.channelGetPosition(first.pStream), position);

  audio.setCurrentMusic(&second);
  // The old stream has to be stopped as well as replaced, or both pieces of music would sound
  // together.
  EXPECT_EQ(mixer.channelIsActive(first.pStream), platform::AUDIO_ACTIVE_STOPPED);
  EXPECT_EQ(mixer.channelIsActive(second.pStream), platform::AUDIO_ACTIVE_PLAYING);
  EXPECT_EQ(audio.pCurrentMusic, &second);

  // An old current stream freed meanwhile is made again so that it can be stopped.
  second.release();
  audio.setCurrentMusic(nullptr);
  EXPECT_EQ(audio.pCurrentMusic, nullptr);
  // The handle is non-zero again after release(), which shows that the switch to no music went
  // through the old stream instead of skipping it.
  EXPECT_NE(second.pStream, 0u);
  EXPECT_EQ(mixer.countPlaying(), 0);
}

TEST(XafAudio, NamesEveryErrorCodeAndRefusesUnknownOnes) {
  struct Case {
    int code;
    const char16_t* name;
  };
  const Case cases[] = {
      {0, u"BASS_OK"},          {5, u"BASS_ERROR_HANDLE"},   {9, u"BASS_ERROR_START"}, {14, u"BASS_ERROR_ALREADY"},
      {25, u"BASS_ERROR_FREQ"}, {27, u"BASS_ERROR_NOTFILE"}, {34, u"BASS_ERROR_NOFX"}, {37, u"BASS_ERROR_NOTAVAIL"},
      {46, u"BASS_ERROR_BUSY"}, {-1, u"BASS_ERROR_UNKNOWN"}};
  for (const Case& c : cases) EXPECT_EQ(XafAudio::getBASSErrorString(c.code), c.name) << c.code;
  // These codes fall in the gaps of the numbering or just past its end: 10 follows 9, 26 lies
  // between 25 and 27, 35 follows 34 and 47 follows 46. A lookup that took the nearest entry would
  // fail here.
  for (int code : {10, 26, 35, 47}) {
    try {
      XafAudio::getBASSErrorString(code);
      // Reached only if no error was thrown, so a code that is quietly accepted counts as a
      // failure.
      ADD_FAILURE() << code;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.text.substr(0, 34), formatString(u"Error: Unknown BASS error: %08x\n", code).substr(0, 34));
      EXPECT_NE(error.text.find(u"Function: XafAudio::getBASSErrorString()"), UString::npos);
    }
  }
}
