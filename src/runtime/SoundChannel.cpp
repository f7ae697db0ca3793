/*
 * Controls one mixer voice, taken from a Sound at construction. Frequency, volume and pan are
 * brought into range and go through applyAttribute(), which sets them at once or slides them. The
 * time of the last start is kept in the Sound, so its channels share one replay interval.
 */
#include "runtime/SoundChannel.h"

#include <algorithm>

#include "core/ErrorManager.h"
#include "runtime/AudioAccess.h"
#include "runtime/Sound.h"

XAF_REGISTER_CLASS_NO_FACTORY(SoundChannel, XafBase)

SoundChannel::SoundChannel(Sound* sound) : pSound(sound) {
  XAF_ASSERT(pSound != NULL);
  if (!pSound->pSample) pSound->recreateSound();
  if (XafAudio* audio = audioService()) hChannel = audio->getMixer().sampleGetChannel(pSound->pSample);
}

SoundChannel::~SoundChannel() {
  XafAudio* audio = audioService();
  if (!bStarted && audio) audio->getMixer().channelStop(hChannel);
}

void SoundChannel::setFrequency(float value, float slideSeconds) {
  if (value <= 100.0f) {
    // info.freq is filled in when the sample is made. At 44100 Hz a value of 0.5 gives 22050;
    // exactly 100 is still a factor.
    if (!pSound->pSample) pSound->recreateSound();
    value = std::max(value, 0.0f) * static_cast<float>(pSound->info.freq);
  }
  applyAttribute(platform::AUDIO_ATTRIB_FREQ, value, slideSeconds);
}

void SoundChannel::setVolume(float volume, float slideSeconds) {
  applyAttribute(platform::AUDIO_ATTRIB_VOL, std::clamp(volume, 0.0f, 1.0f), slideSeconds);
}

void SoundChannel::setPan(float pan, float slideSeconds) {
  applyAttribute(platform::AUDIO_ATTRIB_PAN, std::clamp(pan, -1.0f, 1.0f), slideSeconds);
}

void SoundChannel::play() {
  double now = engineClock();
  // A refused start leaves bStarted as it was, so the destructor still stops a voice that never
  // ran. With an interval of 0.1 s, a call 0.05 s after the last start is refused.
  if (now - pSound->lastStartTime < pSound->minReplayInterval) return;
  if (XafAudio* audio = audioService()) audio->getMixer().channelPlay(hChannel, false);
  pSound->lastStartTime = now;
  bStarted = true;
}

void SoundChannel::stop() {
  if (XafAudio* audio = audioService()) audio->getMixer().channelStop(hChannel);
}

void SoundChannel::applyAttribute(int attrib, float value, float slideSeconds) {
  XafAudio* audio = audioService();
  if (!audio) return;
  if (slideSeconds == 0.0f) {
    audio->getMixer().channelSetAttribute(hChannel, attrib, value);
    return;
  }
  // A fade to silence ends just below 0, which stops the voice at the end.
  if (attrib == platform::AUDIO_ATTRIB_VOL && value == 0.0f) value = -0.001f;
  // The mixer takes milliseconds: 0.25 s becomes 250.
  audio->getMixer().channelSlideAttribute(hChannel, attrib, value, static_cast<int>(slideSeconds * 1000.0f));
}
