#pragma once
// One short sound effect: a file from the data archives loaded into a sample that plays on up to
// savedMaxPlaybacks voices at once. Played fire-and-forget with play() or playAtFrequency(), or
// through a SoundChannel kept for a looping or fading voice. The sample is loaded on first need,
// released on a device loss and when purged while silent, and loaded again when next needed.

#include <cstdint>

#include "core/UString.h"
#include "core/XafBase.h"
#include "platform/AudioTypes.h"

class Sound : public XafBase {
  XAF_DECLARE_CLASS(Sound)

 public:
  // Flags: bit 0 loops the sample. With delayed loading on only verifies that the file exists
  // (a missing file is fatal); otherwise loads the sample now.
  Sound(std::int32_t flags, std::int32_t maxPlaybacks, const UString& name);
  // Releases the sample.
  ~Sound() override;

  // Loads the file into a new sample, unless sound is off. A damaged file is fatal.
  void recreateSound();
  // Starts a voice at a random pitch factor between 1 + pitchMin and 1 + pitchMax.
  void play();
  // Starts a voice at the given frequency (a factor up to 100, Hz above).
  void playAtFrequency(float value);
  // Releases the sample on the step from paused to frozen.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;
  // Releases the sample when no voice of it is in use.
  void purge() override;
  // Frees the sample and takes its bytes off the total.
  void releaseSample();

  double lastStartTime = 0.0;      // engine clock at the last voice start
  double minReplayInterval = 0.0;  // seconds between two voice starts
  float pitchMin = 0.0f;
  float pitchMax = 0.0f;
  platform::AudioHandle pSample = 0;
  platform::AudioSampleInfo info;
  UString name;
  std::int32_t bassFlags;
  std::int32_t savedMaxPlaybacks;
  bool bSavedReadFromDisk = false;
};
