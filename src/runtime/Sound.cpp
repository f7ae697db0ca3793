#include "runtime/Sound.h"

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/ReadFromDiskScope.h"
#include "core/SourceData.h"
#include "runtime/AudioAccess.h"
#include "runtime/ResidentBytes.h"
#include "runtime/SoundChannel.h"
#include "runtime/XafMode.h"

XAF_REGISTER_CLASS_NO_FACTORY(Sound, XafBase)

Sound::Sound(std::int32_t flags, std::int32_t maxPlaybacks, const UString& name)
    : name(name), bassFlags(flags), savedMaxPlaybacks(maxPlaybacks) {
  FileManager* files = coreServices().fileManager;
  if (files) bSavedReadFromDisk = files->bReadFromDisk;
  if (files && files->bEnableDelayedLoad) files->verifyFile(name);
  else recreateSound();
}

Sound::~Sound() { releaseSample(); }

void Sound::recreateSound() {
  XafAudio* audio = activeAudio();
  if (!audio) return;
  releaseSample();
  ByteBuffer bytes;
  {
    ReadFromDiskScope readFrom(coreServices().fileManager, bSavedReadFromDisk);
    SourceData block(0, name);
    bytes = std::move(block.data);
  }
  std::uint32_t flags = platform::AUDIO_SAMPLE_OVER_POS | platform::AUDIO_SAMPLE_VAM;
  if (bassFlags & 1) flags |= platform::AUDIO_SAMPLE_LOOP;
  pSample = audio->getMixer().sampleLoad(bytes.data(), bytes.length(), savedMaxPlaybacks, flags);
  if (!pSample)
    XAF_AUDIO_FAILED(*audio, u"pSample = BASS_SampleLoad( true, f.block.pData, 0, f.block.size, savedMaxPlaybacks, "
                             u"bassFlags | BASS_SAMPLE_OVER_POS | BASS_SAMPLE_VAM)");
  info = platform::AudioSampleInfo();
  if (!audio->getMixer().sampleGetInfo(pSample, info)) XAF_AUDIO_FAILED(*audio, u"BASS_SampleGetInfo(pSample, &info)");
  residentBytes().samples += info.length;
}

void Sound::play() {
  if (!pSample) recreateSound();
  SoundChannel channel(this);
  float r = static_cast<float>(localRandom()) / 65536.0f;
  channel.setFrequency(1.0f + pitchMin + (pitchMax - pitchMin) * r);
  channel.play();
}

void Sound::playAtFrequency(float value) {
  if (!pSample) recreateSound();
  SoundChannel channel(this);
  channel.setFrequency(value);
  channel.play();
}

void Sound::onXAFmodeChange(std::int32_t oldMode, std::int32_t newMode) {
  if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) releaseSample();
}

void Sound::purge() {
  XafAudio* audio = audioService();
  if (pSample && audio && audio->getMixer().sampleGetChannels(pSample) == 0) releaseSample();
}

void Sound::releaseSample() {
  if (!pSample) return;
  if (XafAudio* audio = audioService()) {
    residentBytes().samples -= info.length;
    audio->getMixer().sampleFree(pSample);
  }
  pSample = 0;
}
