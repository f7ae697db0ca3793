#pragma once
// One voice of a Sound with its own frequency, volume and pan. A voice that play() started plays
// on after its channel is gone; one that was never started is stopped with it.

#include "core/XafBase.h"
#include "platform/AudioTypes.h"

class Sound;

class SoundChannel : public XafBase {
  XAF_DECLARE_CLASS(SoundChannel)

 public:
  // Takes a voice of the sound (loading its sample first when needed); a null sound is fatal.
  explicit SoundChannel(Sound* sound);
  // Stops the voice unless play() started it.
  ~SoundChannel() override;

  // Above 100: Hz; otherwise a factor of the sample's own rate (negative counts as 0).
  void setFrequency(float value, float slideSeconds = 0.0f);
  // Clamped to [0, 1]. A slide to 0 stops the voice at its end.
  void setVolume(float volume, float slideSeconds = 0.0f);
  // Clamped to [-1, 1].
  void setPan(float pan, float slideSeconds = 0.0f);
  // Starts the voice unless the sound started one less than minReplayInterval ago.
  void play();
  // Stops the voice at once, started or not.
  void stop();

  Sound* pSound;
  bool bStarted = false;
  platform::AudioHandle hChannel = 0;

 private:
  // Sets or slides an attribute (seconds truncated to whole milliseconds).
  void applyAttribute(int attrib, float value, float slideSeconds);
};
