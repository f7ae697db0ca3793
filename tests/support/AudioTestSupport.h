#pragma once
// An audio service on a scripted device backend, with the files, clock and log that sounds and
// music streams use, installed as the engine's while the fixture lives.

#include <memory>
#include <set>
#include <vector>

#include "core/ByteBuffer.h"
#include "core/CoreServices.h"
#include "core/MemoryIniFile.h"
#include "platform/AudioBackend.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/VorbisEncoder.h"
#include "runtime/ResidentBytes.h"
#include "runtime/TimeKeeper.h"
#include "runtime/XafAudio.h"
#include "support/FileTestSupport.h"
#include "support/LogCapture.h"

namespace testsupport {

// Devices that open or fail as the test says; each open device counts its pauses.
class ScriptedAudioBackend final : public platform::AudioBackend {
 public:
  struct Record {
    int openedDevice = -2;
    int pauses = 0;
    int resumes = 0;
  };

  ScriptedAudioBackend(std::vector<platform::AudioDeviceInfo> devices, std::set<int> failing,
                       std::shared_ptr<Record> record)
      : devices(std::move(devices)), failing(std::move(failing)), record(std::move(record)) {}

  std::vector<platform::AudioDeviceInfo> listDevices() override { return devices; }
  std::unique_ptr<platform::AudioSink> open(int device, platform::AudioMixer& mixer, int& error) override {
    if (failing.count(device)) {
      error = platform::AUDIO_ERROR_DRIVER;
      return nullptr;
    }
    record->openedDevice = device;
    return std::make_unique<Sink>(record, mixer.getOutputFrequency());
  }

 private:
  class Sink final : public platform::AudioSink {
   public:
    Sink(std::shared_ptr<Record> record, int frequency) : record(std::move(record)), frequency(frequency) {}
    void pause() override { ++record->pauses; }
    void resume() override { ++record->resumes; }
    platform::AudioInfo describe() const override {
      platform::AudioInfo info;
      info.flags = 0x10 | 0x200 | 0x800;
      info.freq = static_cast<std::uint32_t>(frequency);
      info.maxrate = 200000;
      return info;
    }

   private:
    std::shared_ptr<Record> record;
    int frequency;
  };

  std::vector<platform::AudioDeviceInfo> devices;
  std::set<int> failing;
  std::shared_ptr<Record> record;
};

// The engine's services for sounds: a folder of files as the current directory, the file manager
// on the disk, a fake clock behind the engine clock, a captured log and the configuration.
class AudioEnvironment {
 public:
  AudioEnvironment() : inFolder(folder.path()), timeKeeper(clock), previousTimeKeeper(coreServices().timeKeeper) {
    files->bUseWad = false;
    coreServices().timeKeeper = &timeKeeper;
  }
  ~AudioEnvironment() {
    coreServices().audio = previousAudio;
    audio.reset();
    coreServices().timeKeeper = previousTimeKeeper;
  }

  // Starts the audio service on two devices, failing the ones given.
  XafAudio& start(std::set<int> failing = {}) {
    std::vector<platform::AudioDeviceInfo> devices = {{"Speakers", "pulse", platform::AUDIO_DEVICE_ENABLED},
                                                      {"Headset", "", platform::AUDIO_DEVICE_ENABLED}};
    audio = std::make_unique<XafAudio>(config, std::make_unique<ScriptedAudioBackend>(devices, failing, record));
    previousAudio = coreServices().audio;
    coreServices().audio = audio.get();
    return *audio;
  }
  // Bytes counted since the fixture began.
  std::int64_t sampleBytes() const { return residentBytes().samples - baseBytes.samples; }
  std::int64_t streamBytes() const { return residentBytes().streams - baseBytes.streams; }
  // Renders output frames of the open device.
  std::vector<std::int16_t> render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    audio->getMixer().render(out.data(), frames);
    return out;
  }
  void writeTone(const std::string& name, int rate, int frames) {
    std::vector<std::uint8_t> bytes = platform::VorbisEncoder::encodeTone(rate, 1, frames);
    writeFile(name, Bytes(bytes.begin(), bytes.end()));
  }

  TempFolder folder;
  ScopedCurrentDirectory inFolder;
  InstalledFileManager files;
  LogCapture log;
  FakeClock clock;
  TimeKeeper timeKeeper;
  MemoryIniFile config{ByteBuffer()};
  std::shared_ptr<ScriptedAudioBackend::Record> record = std::make_shared<ScriptedAudioBackend::Record>();
  std::unique_ptr<XafAudio> audio;
  ResidentBytes baseBytes = residentBytes();

 private:
  TimeSource* previousTimeKeeper;
  AudioService* previousAudio = nullptr;
};

}  // namespace testsupport
