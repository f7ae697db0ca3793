/*
 * Keeps at most one output device open and ties it to the mixer that feeds it. A mixer exists at
 * all times because the last error code lives in it, so calls can report failure even with no
 * device open. init builds a new mixer and sink side by side and swaps them in only once the
 * device has opened; free puts back a bare mixer. Global volumes are held here as well, so they
 * outlast the mixers.
 */
#include "platform/AudioSystem.h"

#include <algorithm>

#include "platform/NullAudioSink.h"

namespace platform {

namespace {

constexpr int GVOL_OPTIONS[3] = {AUDIO_CONFIG_GVOL_SAMPLE, AUDIO_CONFIG_GVOL_STREAM, AUDIO_CONFIG_GVOL_MUSIC};
constexpr int DEFAULT_FREQUENCY = 44100;

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend(std::move(backend)), mixer(std::make_unique<AudioMixer>(DEFAULT_FREQUENCY)) {}

// The device must stop pulling before the mixer it reads from is destroyed.
AudioSystem::~AudioSystem() { sink.reset(); }

bool AudioSystem::setConfig(int option, int value) {
  for (int i = 0; i < 3; ++i) {
    if (option == GVOL_OPTIONS[i]) {
      // This copy is what getConfig reads and what init replays into each new mixer.
      globalVolume[i] = std::clamp(value, 0, AUDIO_GLOBAL_VOLUME_MAX);
      return mixer->setGlobalVolume(option, value);
    }
  }
  if (option == AUDIO_CONFIG_DEV_DEFAULT)
    deviceDefault = value;
  else if (option == AUDIO_CONFIG_UNICODE)
    unicode = value;
  else
    return fail(AUDIO_ERROR_ILLTYPE);
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

int AudioSystem::getConfig(int option) const {
  for (int i = 0; i < 3; ++i)
    if (option == GVOL_OPTIONS[i]) return globalVolume[i];
  if (option == AUDIO_CONFIG_DEV_DEFAULT) return deviceDefault;
  if (option == AUDIO_CONFIG_UNICODE) return unicode;
  return -1;
}

bool AudioSystem::getDeviceInfo(int device, AudioDeviceInfo& info) {
  // Asking for device 0 rereads the list, so a walk upwards from 0 starts fresh and then keeps to
  // one list.
  if (device == 0 || !bListed) refreshDevices();
  if (device < 0 || device > static_cast<int>(devices.size())) return fail(AUDIO_ERROR_DEVICE);
  if (device == 0)
    info = {"No sound", "", AUDIO_DEVICE_ENABLED};
  else
    info = devices[static_cast<std::size_t>(device - 1)];
  // A device opened as -1 has no index of its own, so the listed device flagged as default is
  // marked instead; -2 matches nothing.
  if (device == openDevice || (openDevice == -1 && device >= 1 && (info.flags & AUDIO_DEVICE_DEFAULT)))
    info.flags |= AUDIO_DEVICE_INIT;
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::init(int device, int frequency, std::uint32_t flags) {
  if (sink) return fail(AUDIO_ERROR_ALREADY);
  if (!bListed) refreshDevices();
  if (device < -1 || device > static_cast<int>(devices.size())) return fail(AUDIO_ERROR_DEVICE);
  auto newMixer = std::make_unique<AudioMixer>(std::clamp(frequency, 1000, 192000));
  for (int i = 0; i < 3; ++i) newMixer->setGlobalVolume(GVOL_OPTIONS[i], globalVolume[i]);
  int error = AUDIO_OK;
  std::unique_ptr<AudioSink> newSink;
  if (device == 0)
    newSink = std::make_unique<NullAudioSink>(newMixer->getOutputFrequency());
  else if (backend)
    newSink = backend->open(device, *newMixer, error);
  else
    error = AUDIO_ERROR_DRIVER;
  // On failure the old mixer stays and takes the error code; a null sink without a code becomes
  // AUDIO_ERROR_UNKNOWN.
  if (!newSink) return fail(error == AUDIO_OK ? AUDIO_ERROR_UNKNOWN : error);
  // The old mixer goes only once no device pulls from it.
  mixer = std::move(newMixer);
  sink = std::move(newSink);
  openDevice = device;
  initFlags = flags;
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::free() {
  if (!sink) return fail(AUDIO_ERROR_INIT);
  // The sink goes first, as it may still be pulling. Replacing the mixer then invalidates
  // references taken earlier from getMixer().
  sink.reset();
  mixer = std::make_unique<AudioMixer>(DEFAULT_FREQUENCY);
  openDevice = -2;
  return true;
}

bool AudioSystem::getInfo(AudioInfo& info) const {
  if (!sink) {
    // fail() is not const, so the code is set directly.
    mixer->setErrorCode(AUDIO_ERROR_INIT);
    return false;
  }
  info = sink->describe();
  info.initflags = initFlags;
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::pause() {
  if (!sink) return fail(AUDIO_ERROR_INIT);
  mixer->setPaused(true);
  sink->pause();
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::start() {
  if (!sink) return fail(AUDIO_ERROR_INIT);
  mixer->setPaused(false);
  sink->resume();
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::stop() {
  if (!sink) return fail(AUDIO_ERROR_INIT);
  mixer->stopAll();
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::update(int /*milliseconds*/) {
  if (!sink) return fail(AUDIO_ERROR_INIT);
  mixer->setErrorCode(AUDIO_OK);
  return true;
}

bool AudioSystem::fail(int code) {
  mixer->setErrorCode(code);
  return false;
}

void AudioSystem::refreshDevices() {
  // Without a backend the list is empty and only device 0 can be described.
  devices = backend ? backend->listDevices() : std::vector<AudioDeviceInfo>();
  bListed = true;
}

}  // namespace platform
