#pragma once
// The source of real output devices: lists them and opens one on a mixer. The SDL backend is the
// program's; tests give their own.

#include <memory>
#include <vector>

#include "platform/AudioSink.h"
#include "platform/AudioTypes.h"

namespace platform {

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // The devices, numbered from 1 in this order (device 0 is always the silent device).
  virtual std::vector<AudioDeviceInfo> listDevices() = 0;
  // Opens device (-1 the system's default, else a listed number) at the mixer's output frequency,
  // pulling 16-bit stereo frames from it. Null on failure, with the error code in error.
  virtual std::unique_ptr<AudioSink> open(int device, AudioMixer& mixer, int& error) = 0;
};

}  // namespace platform
