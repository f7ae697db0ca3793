/*
 * Keeps a sound effect's decoded frames apart from the mixer sample made of them, so that the
 * sample can come and go cheaply. File bytes go through prepare() to the decoding thread,
 * takeDecoded() collects the frames or decodes them here, and recreateSound() turns them into
 * pSample. A pSample of 0 means no sample: play() and playAtFrequency() then make one before they
 * start a voice through a short-lived SoundChannel.
 */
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
  // Stored before either branch below, since both read the file under this setting, and so does a
  // later reload.
  if (files) bSavedReadFromDisk = files->bReadFromDisk;
  if (files && files->bEnableDelayedLoad) {
    files->verifyFile(name);
    prepare();
  } else {
    recreateSound();
  }
}

Sound::~Sound() { releaseSample(); }

ByteBuffer Sound::readFile() const {
  ReadFromDiskScope readFrom(coreServices().fileManager, bSavedReadFromDisk);
  SourceData block(0, name);
  // A member of a local is not moved on return by itself, hence the explicit move.
  return std::move(block.data);
}

void Sound::prepare() {
  XafAudio* audio = activeAudio();
  FileManager* files = coreServices().fileManager;
  // The pendingDecode check keeps a second call from queueing the same file twice.
  if (!audio || !files || decoded || pendingDecode.valid()) return;
  // The bytes as stored: a deflated file is inflated on the decoding thread too.
  ByteBuffer bytes;
  int inflatedSize = -1;
  {
    ReadFromDiskScope readFrom(files, bSavedReadFromDisk);
    files->loadStored(name, bytes, inflatedSize);
  }
  pendingDecode = audio->getDecodeQueue().enqueue(
      std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.length()), inflatedSize);
}

int Sound::takeDecoded() {
  // A file that did not decode is not decoded again: the same bytes fail the same way.
  if (decodeFailure != platform::AUDIO_OK) return decodeFailure;
  platform::DecodeResult result;
  if (pendingDecode.valid()) {
    XafAudio* audio = activeAudio();
    result = audio ? audio->getDecodeQueue().take(pendingDecode) : pendingDecode.result.get();
    // Emptied so that a later call does not wait for a result that has already been taken.
    pendingDecode = {};
  }
  // Not queued, or the queue went before it came to this file: decoded here.
  if (!result.audio && result.errorCode == platform::AUDIO_ERROR_UNKNOWN) {
    const ByteBuffer bytes = readFile();
    result = platform::AudioMixer::decode(bytes.data(), bytes.length());
  }
  decoded = std::move(result.audio);
  // The stored failure must differ from AUDIO_OK, or the check at the top would let the next call
  // decode again.
  if (!decoded)
    decodeFailure = result.errorCode == platform::AUDIO_OK ? platform::AUDIO_ERROR_UNKNOWN : result.errorCode;
  return decoded ? platform::AUDIO_OK : decodeFailure;
}

bool Sound::isBeingDecoded() const {
  const XafAudio* audio = activeAudio();
  return audio && !decoded && audio->getDecodeQueue().isDecoding(pendingDecode);
}

bool Sound::readySample() {
  XafAudio* audio = activeAudio();
  if (!audio) return false;
  if (pSample) return true;
  // Called directly because recreateSound() would report a failed decoding, which must stay quiet
  // here.
  if (!decoded) takeDecoded();
  if (!decoded) return false;
  recreateSound();
  return true;
}

void Sound::recreateSound() {
  XafAudio* audio = activeAudio();
  if (!audio) return;
  // Has to come before info is overwritten: the old info.length is what comes off the byte total.
  releaseSample();
  if (!decoded) {
    const int errorCode = takeDecoded();
    // No sampleCreate() runs without frames, so the mixer is given the decoding's error instead.
    if (!decoded) audio->getMixer().setErrorCode(errorCode);
  }
  std::uint32_t flags = platform::AUDIO_SAMPLE_OVER_POS | platform::AUDIO_SAMPLE_VAM;
  // Only bit 0 counts: flags of 1 or 3 loop, 0 or 2 do not.
  if (bassFlags & 1) flags |= platform::AUDIO_SAMPLE_LOOP;
  if (decoded) pSample = audio->getMixer().sampleCreate(decoded, savedMaxPlaybacks, flags);
  if (!pSample)
    XAF_AUDIO_FAILED_ON(*audio,
                        u"pSample = BASS_SampleLoad( true, f.block.pData, 0, f.block.size, savedMaxPlaybacks, "
                        u"bassFlags | BASS_SAMPLE_OVER_POS | BASS_SAMPLE_VAM)",
                        name);
  info = platform::AudioSampleInfo();
  if (!audio->getMixer().sampleGetInfo(pSample, info))
    XAF_AUDIO_FAILED_ON(*audio, u"BASS_SampleGetInfo(pSample, &info)", name);
  residentBytes().samples += info.length;
}

void Sound::play() {
  if (!pSample) recreateSound();
  SoundChannel channel(this);
  // With pitchMin -0.1, pitchMax 0.3 and a random value of 32768, r is 0.5 and the factor 1 - 0.1
  // + 0.4 * 0.5 = 1.1.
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
  // Nothing is rebuilt on the way back; the next play finds pSample at 0 and does it.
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
  // Cleared even without an audio service, so a second release returns at once.
  pSample = 0;
}
