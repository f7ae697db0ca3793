#pragma once
// The engine's sound output. It opens the first output device that works (or the silent device),
// logs what it finds, pauses and resumes output with the engine mode and keeps the one music
// stream that plays as the current music. Sounds and music streams reach it through
// the service table (coreServices().audio) and play through its mixer; they count their bytes in residentBytes().

#include <cstdint>
#include <memory>

#include "core/AudioService.h"
#include "core/RuntimeClass.h"
#include "core/UString.h"
#include "platform/AudioSystem.h"
#include "platform/SampleDecodeQueue.h"

class MemoryIniFile;
class SoundStream;

class XafAudio : public AudioService {
  XAF_DECLARE_ROOT_CLASS(XafAudio)

 public:
  // Reads the section "XafAudio" of the configuration and opens a device of the backend (the SDL
  // backend when none is given). A device that fails is logged and the next tried; without any,
  // the silent device is opened and bNoAudio set.
  explicit XafAudio(MemoryIniFile& config, std::unique_ptr<platform::AudioBackend> backend = nullptr);
  // Writes frequency into the configuration, then closes the device.
  ~XafAudio() override;
  XafAudio(const XafAudio&) = delete;
  XafAudio& operator=(const XafAudio&) = delete;

  // MODE_OK to paused pauses all output; paused to MODE_OK starts it again.
  virtual void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode);

  // Stops the current music and plays the given stream from its beginning (null: no music).
  void setCurrentMusic(SoundStream* stream);
  // The engine turn's update of the output.
  void update();
  // The name of an audio error code; an unknown code is fatal.
  static UString getBASSErrorString(int code);
  // The name of the code of the last failure.
  UString getLastErrorString() const { return getBASSErrorString(system->getErrorCode()); }

  bool isSoundOff() const override { return bNoAudio; }
  platform::AudioSystem& getSystem() { return *system; }
  platform::AudioMixer& getMixer() { return system->getMixer(); }
  // The thread that decodes sounds ahead of their first play.
  platform::SampleDecodeQueue& getDecodeQueue() { return decodeQueue; }
  const platform::SampleDecodeQueue& getDecodeQueue() const { return decodeQueue; }

  std::int32_t frequency = 22050;  // output frequency in Hz; the options change it for the next start
  bool bNoAudio = false;           // sound is off: sounds and music load nothing
  SoundStream* pCurrentMusic = nullptr;

 private:
  // Logs what the open device offers.
  void logDeviceInfo();

  MemoryIniFile& config;
  std::unique_ptr<platform::AudioSystem> system;
  platform::SampleDecodeQueue decodeQueue;
};

// A failed audio call: the assertion report with the call's text and the name of the last error.
#define XAF_AUDIO_FAILED(audio, statementText)                                             \
  ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d", \
                      (audio).getLastErrorString(), UString(statementText), XAF_FUNCTION,  \
                      getFileName(fromUtf8(__FILE__)), __LINE__)
// The same for a call on a resource's data, with the resource's file named on a line of its own.
#define XAF_AUDIO_FAILED_ON(audio, statementText, resourceName)                                           \
  ErrorManager::error(u"Error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d\n Resource: %s", \
                      (audio).getLastErrorString(), UString(statementText), XAF_FUNCTION,                 \
                      getFileName(fromUtf8(__FILE__)), __LINE__, UString(resourceName))
