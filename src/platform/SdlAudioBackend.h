#pragma once
// Output devices through SDL2 audio: each open device runs the mixer in SDL's audio callback.

#include "platform/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Starts SDL's audio subsystem; without it no device lists or opens.
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::vector<AudioDeviceInfo> listDevices() override;
  std::unique_ptr<AudioSink> open(int device, AudioMixer& mixer, int& error) override;

 private:
  bool bStarted = false;
};

}  // namespace platform
