/*
 * Plays a mixer's output through SDL. The backend holds SDL's audio subsystem, and open() starts a
 * device whose callback pulls frames from the mixer. The sink it returns owns that device and
 * closes it. SDL runs the callback on a thread of its own, so the mixer must outlive the sink, and
 * the sink must go before the backend.
 */
#include "platform/SdlAudioBackend.h"

#include <SDL.h>

#include "platform/AudioMixer.h"

namespace platform {

namespace {

class SdlAudioSink final : public AudioSink {
 public:
  SdlAudioSink(SDL_AudioDeviceID id, const SDL_AudioSpec& spec) : id(id), spec(spec) {}
  ~SdlAudioSink() override { SDL_CloseAudioDevice(id); }
  void pause() override { SDL_PauseAudioDevice(id, 1); }
  void resume() override { SDL_PauseAudioDevice(id, 0); }
  AudioInfo describe() const override {
    AudioInfo info;
    info.flags = 0x10 | 0x100 | 0x200 | 0x800;  // continuous rate, mono, stereo, 16 bit
    info.minrate = 100;
    info.maxrate = 200000;
    // The buffer in milliseconds, rounded down: 1024 frames at 44100 Hz give 23.
    info.minbuf = static_cast<std::uint32_t>(spec.samples * 1000 / spec.freq);
    info.latency = info.minbuf;
    info.speakers = spec.channels;
    info.freq = static_cast<std::uint32_t>(spec.freq);
    return info;
  }

 private:
  SDL_AudioDeviceID id;
  SDL_AudioSpec spec;
};

void SDLCALL renderCallback(void* userdata, Uint8* stream, int length) {
  // The length is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes ask for 1024 frames.
  static_cast<AudioMixer*>(userdata)->render(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() : bStarted(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}

SdlAudioBackend::~SdlAudioBackend() {
  if (bStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<AudioDeviceInfo> SdlAudioBackend::listDevices() {
  std::vector<AudioDeviceInfo> devices;
  if (!bStarted) return devices;
  const char* driver = SDL_GetCurrentAudioDriver();
  int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    devices.push_back({name ? name : "", driver ? driver : "", AUDIO_DEVICE_ENABLED});
  }
  return devices;
}

std::unique_ptr<AudioSink> SdlAudioBackend::open(int device, AudioMixer& mixer, int& error) {
  if (!bStarted) {
    error = AUDIO_ERROR_DRIVER;
    return nullptr;
  }
  std::string name;
  // Devices count from 1 here and from 0 in SDL; anything below 1 opens the default one.
  if (device >= 1) {
    const char* deviceName = SDL_GetAudioDeviceName(device - 1, 0);
    if (!deviceName) {
      error = AUDIO_ERROR_DEVICE;
      return nullptr;
    }
    name = deviceName;
  }
  SDL_AudioSpec want{};
  want.freq = mixer.getOutputFrequency();
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // About 20 ms per callback.
  want.samples = want.freq >= 44100 ? 1024 : want.freq >= 22050 ? 512 : 256;
  want.callback = renderCallback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts for the hardware itself, and the callback keeps the
  // 4-byte frames it divides by.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(device >= 1 ? name.c_str() : nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = AUDIO_ERROR_DEVICE;
    return nullptr;
  }
  // SDL opens devices paused; without this the callback would not run.
  SDL_PauseAudioDevice(id, 0);
  error = AUDIO_OK;
  return std::make_unique<SdlAudioSink>(id, have);
}

}  // namespace platform
