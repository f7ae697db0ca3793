#pragma once
// The audio library the engine talks to: the device list (0 the silent device, then the
// backend's devices from 1), one open device at a time with its mixer, configuration options,
// output pause and start, and the last error code. Sample, stream and channel calls go to
// getMixer().

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"

namespace platform {

class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  // Closes the device.
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  std::uint32_t getVersion() const { return AUDIO_VERSION; }
  // Global volumes (AUDIO_CONFIG_GVOL_*, kept across init) and the device options
  // (AUDIO_CONFIG_DEV_DEFAULT, AUDIO_CONFIG_UNICODE, accepted).
  bool setConfig(int option, int value);
  int getConfig(int option) const;

  // --- devices ---
  // Fails with AUDIO_ERROR_DEVICE past the last device.
  bool getDeviceInfo(int device, AudioDeviceInfo& info);
  // Opens device -1 (default), 0 (silent) or a listed one at frequency Hz (clamped to
  // 1000..192000). AUDIO_ERROR_ALREADY while a device is open.
  bool init(int device, int frequency, std::uint32_t flags);
  // Closes the device and frees every sample and stream.
  bool free();
  bool getInfo(AudioInfo& info) const;
  int getErrorCode() const { return mixer->getErrorCode(); }

  // --- output ---
  bool pause();
  bool start();
  // Stops every voice and stream of the open device.
  bool stop();
  // The device pulls on its own thread: nothing to do here.
  bool update(int milliseconds);
  // Percent of the output's time spent mixing, averaged over about a second; 0 while paused.
  double getCPU() const { return mixer->getCpuLoad(); }

  // The mixer of the open device (a fresh one, failing every call quietly, while none is open).
  AudioMixer& getMixer() { return *mixer; }
  // The device opened by init; -2 when none is.
  int getOpenDevice() const { return openDevice; }

 private:
  bool fail(int code);
  void refreshDevices();

  std::unique_ptr<AudioBackend> backend;
  std::unique_ptr<AudioMixer> mixer;
  std::unique_ptr<AudioSink> sink;
  std::vector<AudioDeviceInfo> devices;
  bool bListed = false;
  int openDevice = -2;
  std::uint32_t initFlags = 0;
  int globalVolume[3] = {AUDIO_GLOBAL_VOLUME_MAX, AUDIO_GLOBAL_VOLUME_MAX, AUDIO_GLOBAL_VOLUME_MAX};
  int deviceDefault = 0;
  int unicode = 0;
};

}  // namespace platform
