/*
 * Creates a mixer stream over file bytes held in sourceData and drops both together. play() and
 * setVolume() create the stream when pStream is 0, so a released one comes back on use. When the
 * engine freezes, the position is saved as a fraction before the release, and play() starts from
 * it once the engine runs again. bSilenced tells that step whether the music was meant to be
 * heard.
 */
#include "runtime/SoundStream.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "core/ReadFromDiskScope.h"
#include "runtime/AudioAccess.h"
#include "runtime/ResidentBytes.h"
#include "runtime/XafMode.h"

SoundStream::SoundStream(std::int32_t flags, const UString& name)
    : sourceData(SourceData::SOURCEDATA_DELAYABLE, name), name(name), bassFlags(flags) {
  FileManager* files = coreServices().fileManager;
  if (files) bSavedReadFromDisk = files->bReadFromDisk;
  if (!activeAudio())
    sourceData.release();  // sound is off: hold nothing
  else if (!files || !files->bEnableDelayedLoad)
    recreateSoundStream();
}

SoundStream::~SoundStream() {
  release();
  // The audio service must not keep playing a stream that is gone.
  if (XafAudio* audio = audioService(); audio && audio->pCurrentMusic == this) audio->pCurrentMusic = nullptr;
}

void SoundStream::recreateSoundStream() {
  XafAudio* audio = activeAudio();
  // An existing stream is left alone, so its bytes are not counted twice.
  if (!audio || pStream) return;
  {
    ReadFromDiskScope readFrom(coreServices().fileManager, bSavedReadFromDisk);
    sourceData.load();
  }
  residentBytes().streams += sourceData.data.length();
  pStream = audio->getMixer().streamCreate(sourceData.data.data(), sourceData.data.length(),
                                           (bassFlags & 1) ? platform::AUDIO_SAMPLE_LOOP : 0);
  if (!pStream) {
    // Takes back the count added above, because release() subtracts only while pStream is set.
    residentBytes().streams -= sourceData.data.length();
    XAF_AUDIO_FAILED(*audio,
                     u"pStream = BASS_StreamCreateFile( true, sourceData.block.pData, 0, "
                     u"sourceData.block.size, bassFlags)");
  }
}

void SoundStream::play(float startFraction) {
  if (!pStream) recreateSoundStream();
  XafAudio* audio = audioService();
  if (!audio) return;
  platform::AudioMixer& mixer = audio->getMixer();
  if (mixer.channelIsActive(pStream) == platform::AUDIO_ACTIVE_PLAYING) return;
  // An earlier fade may have left the volume low; this also clears bSilenced.
  setVolume(1.0f);
  mixer.channelPlay(pStream, true);
  std::int64_t length = mixer.channelGetLength(pStream);
  // Comes after channelPlay(), whose restart would otherwise put the position back to the
  // beginning. A fraction of 0.25 in a length of 1000000 seeks to 250000.
  if (length > 0 && startFraction > 0.0f)
    mixer.channelSetPosition(pStream, static_cast<std::int64_t>(length * std::clamp(startFraction, 0.0f, 1.0f)));
}

void SoundStream::setVolume(float volume, float slideSeconds) {
  if (!pStream) recreateSoundStream();
  if (volume < 0.0f) {
    volume = 0.0f;
    bSilenced = true;
  } else if (volume > 1.0f) {
    volume = 1.0f;
    bSilenced = false;
  } else {
    // Set when a fade to 0 begins, not when it ends, so music frozen in the middle of fading out
    // is not resumed. A volume of 0.3 clears the flag.
    bSilenced = volume == 0.0f;
  }
  XafAudio* audio = audioService();
  if (!audio) return;
  if (slideSeconds == 0.0f) {
    audio->getMixer().channelSetAttribute(pStream, platform::AUDIO_ATTRIB_VOL, volume);
  } else {
    // A fade to silence ends just below 0, which stops the stream at the end.
    audio->getMixer().channelSlideAttribute(pStream, platform::AUDIO_ATTRIB_VOL, volume == 0.0f ? -0.001f : volume,
                                            static_cast<int>(slideSeconds * 1000.0f));
  }
}

void SoundStream::release() {
  XafAudio* audio = audioService();
  if (pStream && audio) {
    // The length is read and the stream freed before sourceData.release(), since the stream
    // decodes from those bytes.
    residentBytes().streams -= sourceData.data.length();
    audio->getMixer().channelStop(pStream);
    audio->getMixer().streamFree(pStream);
  }
  pStream = 0;
  sourceData.release();
}

void SoundStream::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  if (oldMode != MODE_PAUSED) return;
  if (newMode == MODE_FROZEN) {
    XafAudio* audio = audioService();
    if (pStream && audio) {
      platform::AudioMixer& mixer = audio->getMixer();
      std::int64_t length = mixer.channelGetLength(pStream);
      // Must run before release() clears pStream. A position of 300 in a length of 1200 is saved
      // as 0.25; stopped or silenced music saves nothing.
      if (mixer.channelIsActive(pStream) != platform::AUDIO_ACTIVE_STOPPED && !bSilenced && length > 0) {
        double fraction = static_cast<double>(mixer.channelGetPosition(pStream)) / static_cast<double>(length);
        resumePosition = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
      }
    }
    release();
  } else if (newMode == MODE_OK && resumePosition > 0.0f) {
    play(resumePosition);
    // Cleared so that the next ordinary pause does not start this music again.
    resumePosition = 0.0f;
  }
}

void SoundStream::purge() {
  XafAudio* audio = audioService();
  // A stream that was created but never started can go here too; its file data goes with it and is
  // loaded again on the next use.
  if (pStream && audio && audio->getMixer().channelIsActive(pStream) == platform::AUDIO_ACTIVE_STOPPED) release();
}
