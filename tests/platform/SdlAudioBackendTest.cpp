// The SDL backend under SDL's dummy driver: the default device opens and pulls from the mixer
// in SDL's audio thread while the engine keeps calling the mixer. Under the disk driver, what the
// device pulls is read back from its file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "platform/AudioMixer.h"
#include "platform/AudioSystem.h"
#include "platform/SdlAudioBackend.h"
#include "platform/VorbisEncoder.h"

using namespace platform;

TEST(SdlAudioBackend, OpensTheDefaultDeviceOfTheDummyDriver) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
  AudioSystem system(std::make_unique<SdlAudioBackend>());
  AudioDeviceInfo info;
  ASSERT_TRUE(system.getDeviceInfo(0, info));
  EXPECT_EQ(info.name, "No sound");
  ASSERT_TRUE(system.init(-1, 22050, AUDIO_DEVICE_3D));
  EXPECT_FALSE(system.init(-1, 22050, AUDIO_DEVICE_3D));
  EXPECT_EQ(system.getErrorCode(), AUDIO_ERROR_ALREADY);
  AudioInfo audioInfo;
  ASSERT_TRUE(system.getInfo(audioInfo));
  EXPECT_EQ(audioInfo.freq, 22050u);
  EXPECT_EQ(system.getMixer().getOutputFrequency(), 22050);
  EXPECT_TRUE(system.pause());
  EXPECT_TRUE(system.start());
  EXPECT_TRUE(system.update(100));
  EXPECT_TRUE(system.free());
  EXPECT_FALSE(system.free());
  EXPECT_EQ(system.getErrorCode(), AUDIO_ERROR_INIT);
  EXPECT_FALSE(system.init(7, 22050, 0));
  EXPECT_EQ(system.getErrorCode(), AUDIO_ERROR_DEVICE);
}

namespace {

// SDL's disk driver writes what the device pulls into a file, as fast as the mixer renders it.
class DiskAudio : public testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    previousDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  void TearDown() override {
    setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::remove(path.c_str());
  }

  // Opens the default device on the mixer as it is set up, lets it write at least the given
  // frames of sound and closes it; what it wrote up to there, interleaved left and right. The
  // device writes silence until it is started, as fast as it can: on a busy machine whole buffers
  // of it may come first, which are kept (the sound's first frame may be a zero) but not counted.
  std::vector<std::int16_t> record(AudioMixer& mixer, int frames) {
    SdlAudioBackend backend;
    int error = AUDIO_OK;
    std::unique_ptr<AudioSink> sink = backend.open(-1, mixer, error);
    if (!sink) {
      ADD_FAILURE() << "the disk device did not open: " << error;
      return {};
    }
    // The device writes without waiting on the wall clock; the limit only bounds a broken run.
    std::vector<std::int16_t> samples;
    std::size_t lead = 0;  // frames of silence before the first sound
    bool bSound = false;
    std::ifstream in(path, std::ios::binary);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(bSound && samples.size() / 2 >= lead + static_cast<std::size_t>(frames)) &&
           std::chrono::steady_clock::now() < limit) {
      const std::uintmax_t size = fileSize() / 4 * 4;
      const std::uintmax_t read = samples.size() * 2;
      if (!in.is_open()) in.open(path, std::ios::binary);
      if (size <= read || !in.is_open()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      samples.resize(static_cast<std::size_t>(size / 2));
      in.clear();
      in.seekg(static_cast<std::streamoff>(read));
      in.read(reinterpret_cast<char*>(samples.data() + read / 2), static_cast<std::streamsize>(size - read));
      samples.resize(static_cast<std::size_t>(read + static_cast<std::uintmax_t>(in.gcount())) / 4 * 2);
      while (!bSound && lead < samples.size() / 2) {
        if (samples[2 * lead] != 0 || samples[2 * lead + 1] != 0)
          bSound = true;
        else
          ++lead;
      }
    }
    sink.reset();
    EXPECT_TRUE(bSound) << "the device wrote no sound";
    EXPECT_GE(samples.size() / 2, lead + static_cast<std::size_t>(frames)) << "the device wrote too little";
    samples.resize(std::min(samples.size(), 2 * (lead + static_cast<std::size_t>(frames))));
    return samples;
  }
  std::uintmax_t fileSize() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
  }

  static constexpr int RATE = 44100;
  std::string previousDriver;
  std::string path = toUtf8(getUserDataFolder()) + "disk-audio.raw";
};

TEST_F(DiskAudio, ASoundPannedFullyLeftLeavesTheRightSideSilent) {
  const std::vector<std::uint8_t> tone = platform::VorbisEncoder::encodeTone(RATE, 1, RATE / 4);
  AudioMixer mixer{RATE};
  const AudioHandle voice = mixer.sampleGetChannel(mixer.sampleLoad(tone.data(), static_cast<int>(tone.size()), 1, 0));
  ASSERT_NE(0u, voice);
  mixer.channelSetAttribute(voice, AUDIO_ATTRIB_PAN, -1.0f);
  mixer.channelPlay(voice, true);
  const std::vector<std::int16_t> written = record(mixer, RATE / 2);
  int left = 0, right = 0;
  for (std::size_t i = 0; i + 1 < written.size(); i += 2) {
    left = std::max(left, std::abs(static_cast<int>(written[i])));
    right = std::max(right, std::abs(static_cast<int>(written[i + 1])));
  }
  EXPECT_GT(left, 15000);
  EXPECT_EQ(0, right);
}

TEST_F(DiskAudio, ALoopingMusicStreamGoesOnWithoutAGapAtItsLoopPoint) {
  // 1,050 Hz at 44,100 Hz: 42 frames a period; a tenth of a second holds 105 whole periods.
  constexpr double HZ = 1050.0;
  const std::vector<std::uint8_t> music = platform::VorbisEncoder::encodeTone(RATE, 2, RATE / 10, HZ);
  AudioMixer mixer{RATE};
  const AudioHandle stream = mixer.streamCreate(music.data(), static_cast<int>(music.size()), AUDIO_SAMPLE_LOOP);
  ASSERT_NE(0u, stream);
  mixer.channelPlay(stream, true);
  const std::vector<std::int16_t> written = record(mixer, RATE / 2);  // five loop points
  // The device may write whole buffers of silence before it is started: the stream begins at the
  // first sound, one frame either side of it (its first frame is the sine's zero).
  std::size_t lead = 0;
  while (lead < written.size() / 2 && written[2 * lead] == 0 && written[2 * lead + 1] == 0) ++lead;
  ASSERT_GE(written.size() / 2, lead + RATE / 5) << "too little sound to cross two loop points";
  const double amplitude = 0.5 * 32767.0;
  const double ownStep = 2.0 * amplitude * std::sin(3.14159265358979 * HZ / RATE);
  double worst = 1e9;
  for (std::size_t start = lead > 0 ? lead - 1 : 0; start <= lead + 1; ++start) {
    double worstFromHere = 0.0;
    for (std::size_t f = start; f < written.size() / 2; ++f) {
      const double ideal = amplitude * std::sin(2.0 * 3.14159265358979 * HZ * static_cast<double>(f - start) / RATE);
      for (int side = 0; side < 2; ++side)
        worstFromHere = std::max(worstFromHere, std::abs(written[2 * f + side] - ideal));
    }
    worst = std::min(worst, worstFromHere);
  }
  // A gap of a single frame would leave the sine by one of its own steps.
  EXPECT_LT(worst, ownStep * 0.5);
}

}  // namespace
