#pragma once
// One piece of music: an OGG Vorbis file held in memory and decoded while it plays. The audio
// service plays one stream at a time as the current music; screens fade it with volume slides.
// After a device loss, music that was audible resumes at the same fraction of its length.

#include <cstdint>

#include "core/SourceData.h"
#include "core/UString.h"
#include "core/XafBase.h"
#include "platform/AudioTypes.h"

class SoundStream : public XafBase {
 public:
  // Flags: bit 0 loops the stream. With delayed loading on only verifies that the file exists
  // (a missing file is fatal); otherwise creates the stream now.
  SoundStream(std::int32_t flags, const UString& name);
  // Releases the stream and its data.
  ~SoundStream() override;

  // Loads the data (when needed) and creates the stream, unless sound is off. A damaged file is
  // fatal.
  void recreateSoundStream();
  // Unless the stream plays already: full volume, from the beginning, then from the given
  // fraction of its length when above 0.
  void play(float startFraction = 0.0f);
  // Clamped to [0, 1]; 0 or below marks the stream silenced. A slide to 0 stops it at its end.
  void setVolume(float volume, float slideSeconds = 0.0f);
  // Stops and frees the stream, then frees the data.
  void release();
  // Paused to frozen remembers where audible music was and releases; paused to MODE_OK resumes it.
  void onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) override;
  // Releases a stream that is not playing.
  void purge() override;

  SourceData sourceData;  // the whole file, kept while the stream exists: it decodes from it
  bool bSilenced = false;
  float resumePosition = 0.0f;  // fraction of the length to resume at after a device loss; 0: none
  platform::AudioHandle pStream = 0;
  UString name;
  std::int32_t bassFlags;
  bool bSavedReadFromDisk = false;
};
