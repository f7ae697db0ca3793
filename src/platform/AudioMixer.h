#pragma once
// The software mixer behind the engine's sound: loaded samples that play on a fixed number of
// voices (stealing one when all are busy), music streams decoded from memory while they play,
// per-channel volume, pan and frequency with linear slides, global volumes per kind, and output
// pause. It renders 16-bit stereo frames on request and knows nothing of any device: a sink pulls
// frames from render() on its own thread, tests call render() directly. Time inside the mixer is
// the output it has rendered, so slides and positions advance exactly with render().
//
// Every operation may be called from any thread; one lock guards the state. A failing operation
// returns 0, false or -1 and leaves its code for getErrorCode().
//
// Volume and pan law: left gain = volume × min(1, 1 − pan), right gain = volume × min(1, 1 + pan),
// each multiplied by the channel kind's global volume; a mono source feeds both sides.
//
// The CPU figure is the share of the output's own time that render() spends mixing, measured on
// the steady clock and averaged over about a second of output.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/AudioTypes.h"

namespace platform {

class VorbisDecoder;

// The decoded frames of a sample: interleaved, channels values each. Shared by the sample that
// plays them and by whoever keeps them to make the sample again without decoding.
struct DecodedAudio {
  std::vector<float> frames;
  int channels = 0;
  int rate = 0;
  std::int64_t frameCount() const { return channels > 0 ? static_cast<std::int64_t>(frames.size()) / channels : 0; }
};

// What decoding a file gave: the frames, or the code of its failure (AUDIO_OK with frames).
struct DecodeResult {
  std::shared_ptr<const DecodedAudio> audio;
  int errorCode = AUDIO_ERROR_UNKNOWN;
};

class AudioMixer {
 public:
  // Most frames a sample may hold once decoded (about six minutes at 44.1 kHz).
  static constexpr std::int64_t MAX_SAMPLE_FRAMES = std::int64_t{1} << 24;

  explicit AudioMixer(int outputFrequency);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int getOutputFrequency() const { return outputFrequency; }
  // The code of the last failure (AUDIO_OK after a success).
  int getErrorCode() const;
  void setErrorCode(int code);

  // --- global ---
  // AUDIO_CONFIG_GVOL_SAMPLE, _STREAM or _MUSIC, 0..10000 (clamped).
  bool setGlobalVolume(int option, int value);
  int getGlobalVolume(int option) const;
  // While paused, render() writes silence and nothing advances.
  void setPaused(bool bPaused);
  bool isPaused() const;

  // --- samples ---
  // Decodes an OGG Vorbis file from memory, touching no mixer: callable on any thread. Fails
  // with AUDIO_ERROR_ILLPARAM for no bytes, _FILEFORM for damaged ones, _MEM past
  // MAX_SAMPLE_FRAMES.
  static DecodeResult decode(const void* data, int size);
  // Decodes an OGG Vorbis file from memory into a sample with up to maxVoices voices; the bytes
  // are not kept. Flags: AUDIO_SAMPLE_LOOP, _OVER_POS, _OVER_VOL, _VAM.
  AudioHandle sampleLoad(const void* data, int size, int maxVoices, std::uint32_t flags);
  // A sample playing frames decoded before, which it shares: nothing is decoded.
  AudioHandle sampleCreate(std::shared_ptr<const DecodedAudio> audio, int maxVoices, std::uint32_t flags);
  // Stops every voice of the sample and frees it.
  bool sampleFree(AudioHandle sample);
  bool sampleGetInfo(AudioHandle sample, AudioSampleInfo& info) const;
  // A new voice of the sample at its defaults, not playing. With every voice in use, the voice
  // that has played furthest (AUDIO_SAMPLE_OVER_POS) or the quietest (_OVER_VOL) is stopped and
  // reused, and its old handle becomes invalid; without either flag the call fails (NOCHAN).
  AudioHandle sampleGetChannel(AudioHandle sample);
  // Voices of the sample in use; -1 for an unknown sample.
  int sampleGetChannels(AudioHandle sample) const;

  // --- streams ---
  // A stream decoding the OGG Vorbis bytes while it plays. The bytes are NOT copied: the caller
  // keeps them unchanged until streamFree. Flags: AUDIO_SAMPLE_LOOP.
  AudioHandle streamCreate(const void* data, int size, std::uint32_t flags);
  bool streamFree(AudioHandle stream);

  // --- channels (a voice or a stream) ---
  // Plays from the current place, or from the start with bRestart. A voice ends (and its handle
  // becomes invalid) when stopped or when a non-looping sample reaches its end; a stream stays.
  bool channelPlay(AudioHandle channel, bool bRestart);
  bool channelStop(AudioHandle channel);
  // Stops every voice and stream; the output itself goes on.
  void stopAll();
  // AUDIO_ACTIVE_PLAYING or AUDIO_ACTIVE_STOPPED (also for an unknown handle).
  int channelIsActive(AudioHandle channel) const;
  // Sets an attribute at once, ending a slide of it. Volume is clamped to [0, 1], pan to [-1, 1];
  // a frequency of 0 or below is the source's own rate.
  bool channelSetAttribute(AudioHandle channel, int attrib, float value);
  bool channelGetAttribute(AudioHandle channel, int attrib, float& value) const;
  // Moves an attribute linearly to value over ms milliseconds of output. A volume slide to a value
  // below 0 stops the channel when it ends.
  bool channelSlideAttribute(AudioHandle channel, int attrib, float value, int ms);
  bool channelIsSliding(AudioHandle channel, int attrib) const;
  // Length and position in bytes of 16-bit frames of the source; -1 on failure.
  std::int64_t channelGetLength(AudioHandle channel) const;
  std::int64_t channelGetPosition(AudioHandle channel) const;
  // Fails with AUDIO_ERROR_POSITION at or beyond the length.
  bool channelSetPosition(AudioHandle channel, std::int64_t bytes);

  // --- output ---
  // The limiter on the mix: the loudest a sample of the output may be (a little below full
  // scale), and the time its gain takes to come most of the way back after turning a peak down.
  static constexpr float LIMIT_CEILING = 0.97f;
  static constexpr double LIMIT_RELEASE_SECONDS = 0.08;

  // Mixes the next frames (interleaved left, right) into out. Where the voices together would pass
  // LIMIT_CEILING, both sides are turned down at once as far as that frame needs, and come back up
  // over the release time: loud moments get quieter instead of clipping, and a mix that never
  // reaches the ceiling passes untouched.
  void render(std::int16_t* out, int frames);
  // Channels playing now (voices and streams).
  int countPlaying() const;
  // Percent of the output's time spent in render over the last second or so of output; 0 while
  // paused and before a second has been rendered.
  double getCpuLoad() const;

 private:
  struct Slide {
    bool bActive = false;
    float from = 0.0f;
    float to = 0.0f;
    std::int64_t duration = 0;  // output frames
    std::int64_t elapsed = 0;
  };
  struct Sample;
  struct Stream;
  struct Channel {
    AudioHandle handle = 0;  // 0: a free voice
    bool bPlaying = false;
    double position = 0.0;  // source frames
    float volume = 1.0f;
    float pan = 0.0f;
    float frequency = 0.0f;    // Hz
    Slide slides[3];           // by attribute - 1
    Sample* sample = nullptr;  // a voice's sample
    Stream* stream = nullptr;  // or the stream itself
  };

  Channel* findChannel(AudioHandle handle) const;
  AudioHandle newHandle();
  void resetVoice(Channel& voice);
  void freeVoice(Channel& voice);
  void stopChannel(Channel& channel);
  void setAttribute(Channel& channel, int attrib, float value);
  // Advances the channel's slides by a number of output frames; false when the channel ended.
  bool advanceSlides(Channel& channel, std::int64_t frames);
  // The interpolated source frame at the channel's position.
  void readFrame(Channel& channel, float& left, float& right);
  // Moves the channel on by one output frame; ends or loops it at its end.
  void advance(Channel& channel);
  // Adds the channel's next frames into mix (interleaved left, right), moving its slides along
  // whether it plays or not.
  void mixChannel(Channel& channel, float* mix, int frames);
  std::int64_t frameCount(const Channel& channel) const;
  int channelCount(const Channel& channel) const;
  bool isLooping(const Channel& channel) const;

  const int outputFrequency;
  mutable std::mutex mutex;
  mutable int errorCode = AUDIO_OK;
  int globalVolume[3] = {AUDIO_GLOBAL_VOLUME_MAX, AUDIO_GLOBAL_VOLUME_MAX, AUDIO_GLOBAL_VOLUME_MAX};
  bool bPaused = false;
  AudioHandle lastHandle = 0;
  std::unordered_map<AudioHandle, std::unique_ptr<Sample>> samples;
  std::unordered_map<AudioHandle, std::unique_ptr<Stream>> streams;
  // Every live voice and stream by its handle.
  std::unordered_map<AudioHandle, Channel*> channels;
  // The mix of one render call, and the channels it visits; kept to spare the output thread
  // allocations.
  std::vector<float> mixBuffer;
  std::vector<Channel*> liveChannels;
  // The limiter's gain (1 while the mix stays below the ceiling) and how far it recovers a frame.
  float limitGain = 1.0f;
  const float limitRecovery;
  // The CPU figure: time spent rendering and frames rendered since the last figure.
  std::int64_t busyNanoseconds = 0;
  std::int64_t measuredFrames = 0;
  double cpuLoad = 0.0;
};

}  // namespace platform
