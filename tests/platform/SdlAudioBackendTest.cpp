// The SDL backend under SDL's dummy driver: the default device opens and pulls from the mixer
// in SDL's audio thread while the engine keeps calling the mixer.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/AudioMixer.h"
#include "platform/AudioSystem.h"
#include "platform/SdlAudioBackend.h"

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
