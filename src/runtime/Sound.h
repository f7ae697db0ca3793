#pragma once
// One short sound effect: a file from the data archives loaded into a sample that plays on up to
// savedMaxPlaybacks voices at once. Played fire-and-forget with play() or playAtFrequency(), or
// through a SoundChannel kept for a looping or fading voice. The sample is made on first need,
// released on a device loss and when purged while silent, and made again when next needed.
//
// The file is decoded once while the sound lives: at construction without delayed loading, on the
// audio service's decoding thread with it (the file is read and handed over at construction). The
// decoded frames stay with the sound, so making the sample again decodes nothing; a first play
// that comes before the decoding thread has begun the file decodes it itself, one that comes while
// the thread decodes it waits for it. A file that does not decode is decoded only once; every
// attempt to make its sample reports it.

#include <cstdint>
#include <future>
#include <memory>

#include "core/ByteBuffer.h"
#include "core/UString.h"
#include "core/XafBase.h"
#include "platform/AudioMixer.h"
#include "platform/AudioTypes.h"
#include "platform/SampleDecodeQueue.h"

class Sound : public XafBase {
  XAF_DECLARE_CLASS(Sound)

 public:
  // Flags: bit 0 loops the sample. With delayed loading on only verifies that the file exists
  // (a missing file is fatal); otherwise loads the sample now.
  Sound(std::int32_t flags, std::int32_t maxPlaybacks, const UString& name);
  // Releases the sample.
  ~Sound() override;

  // Makes a new sample of the decoded file, decoding it first if that has not been done, unless
  // sound is off. A damaged file is fatal, and the report names it.
  void recreateSound();
  // Makes the sample ahead of play when the file decodes; a file that does not is left for its
  // first play to report. Whether the sample is there (never with sound off).
  bool readySample();
  // Reads the file and hands it to the decoding thread, unless sound is off or it is decoded or
  // on its way already.
  void prepare();
  // Whether the decoded frames are at hand (a sample can be made without decoding).
  bool isPrepared() const { return decoded != nullptr; }
  // Whether the decoding thread is decoding the file right now: making the sample would wait.
  bool isBeingDecoded() const;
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

 private:
  // The file's bytes, read as the file manager was set at construction.
  ByteBuffer readFile() const;
  // Takes the decoded frames from the decoding thread (waiting for it), or decodes the file here;
  // the decoding's error code (no frames for a damaged file).
  int takeDecoded();

  std::shared_ptr<const platform::DecodedAudio> decoded;
  int decodeFailure = platform::AUDIO_OK;  // the error of a decoding that failed
  platform::SampleDecodeQueue::Ticket pendingDecode;
};
