/*
 * Mixes decoded samples and streams that decode as they play into 16-bit stereo, at the pace
 * render() is called. Loading builds a Sample or Stream outside the lock and then enters it in the
 * maps under the lock. Control calls find a Channel by handle and change its state, which the next
 * render() picks up. For each channel, render() moves the slides, interpolates source frames,
 * advances the position and adds the result to one float buffer, then limits that buffer and
 * converts it. The channels map holds plain pointers into samples and streams, so entries must
 * leave it before their owner is destroyed.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/VorbisDecoder.h"

namespace platform {

namespace {

constexpr int BYTES_PER_VALUE = 2;  // lengths and positions count 16-bit values
// Decoding runs inside render(), so this bounds the work of one refill: 4096 frames are about 93
// ms of source at 44.1 kHz.
constexpr int STREAM_CHUNK_FRAMES = 4096;
// Output frames between two steps of a slide: 0.36 ms at 44.1 kHz, too short to hear as steps.
constexpr int SLIDE_STEP_FRAMES = 16;

// Must pass before attrib - 1 is used as an index into a channel's three slides.
bool isAttribute(int attrib) { return attrib >= AUDIO_ATTRIB_FREQ && attrib <= AUDIO_ATTRIB_PAN; }

// The order matters to mixChannel(), which reads index 0 for voices and index 1 for streams. An
// unknown option gives -1, which callers must test before indexing.
int globalVolumeIndex(int option) {
  switch (option) {
    case AUDIO_CONFIG_GVOL_SAMPLE:
      return 0;
    case AUDIO_CONFIG_GVOL_STREAM:
      return 1;
    case AUDIO_CONFIG_GVOL_MUSIC:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// The voices vector is sized once, before the sample is published, and must not be resized later:
// the channels map points straight at its elements. Samples are held by unique_ptr, so a rehash of
// the samples map does not move them either.
struct AudioMixer::Sample {
  AudioHandle handle = 0;
  std::shared_ptr<const DecodedAudio> audio;
  AudioSampleInfo info;
  std::int64_t frameCount = 0;
  std::vector<Channel> voices;
};

// Holds its Channel by value, and channel.stream points back at the Stream, so the object has to
// stay at one heap address for its whole life.
struct AudioMixer::Stream {
  Channel channel;
  std::unique_ptr<VorbisDecoder> decoder;
  std::uint32_t flags = 0;
  int channels = 0;
  int rate = 0;
  std::int64_t frameCount = 0;
  std::vector<float> firstFrame;  // frame 0, for the interpolation across the loop point
  // Decoded frames [cacheStart, cacheStart + cacheFrames), interleaved.
  std::vector<float> cache;
  std::int64_t cacheStart = 0;
  std::int64_t cacheFrames = 0;
  std::int64_t decoderNext = 0;  // the frame the decoder reads next

  // The values of one frame (channels of them); silence where the data ends early.
  const float* frame(std::int64_t index);
};

// Serves frames from the cache and refills it when index lies outside. The returned pointer is
// good only until the next call, which may replace the cache. The shared silence has two values,
// enough for mono and stereo.
const float* AudioMixer::Stream::frame(std::int64_t index) {
  static const float silence[2] = {0.0f, 0.0f};
  if (index >= cacheStart && index < cacheStart + cacheFrames)
    return &cache[static_cast<std::size_t>((index - cacheStart) * channels)];
  std::vector<float> next;
  if (index == cacheStart + cacheFrames && cacheFrames > 0 && decoderNext == index) {
    // Reading on: keep the last frame so that a frame and its successor are always both at hand.
    next.assign(cache.end() - channels, cache.end());
    // With frames 0 to 4095 cached and 4096 wanted, frame 4095 is kept as the first entry. The
    // cache then starts at 4095, and the chunk read next is appended behind it.
    cacheStart = index - 1;
  } else {
    // Seeks only when the decoder stands elsewhere, as after a loop or a position change. A failed
    // seek empties the cache, so a later call tries again.
    if (decoderNext != index && !decoder->seek(index)) {
      cacheFrames = 0;
      cache.clear();
      return silence;
    }
    cacheStart = index;
  }
  int n = decoder->read(next, STREAM_CHUNK_FRAMES);
  decoderNext = index + n;
  cache = std::move(next);
  // Counted from the buffer rather than from n, because the buffer may also hold the one kept
  // frame.
  cacheFrames = static_cast<std::int64_t>(cache.size()) / channels;
  if (n == 0) {
    cacheFrames = 0;
    cache.clear();
    return silence;
  }
  return &cache[static_cast<std::size_t>((index - cacheStart) * channels)];
}

// The recovery is the share of the gap to full gain closed per output frame, so the gap shrinks to
// about 37% in one release time. At 44100 Hz that is 1 - exp(-1/3528), about 0.00028; a gain of
// 0.5 is back at about 0.82 after 80 ms. The frequency is raised to at least 1 because it serves
// as a divisor, and outputFrequency must stay declared before limitRecovery, which reads it.
AudioMixer::AudioMixer(int outputFrequency)
    : outputFrequency(std::max(outputFrequency, 1)),
      limitRecovery(static_cast<float>(1.0 - std::exp(-1.0 / (LIMIT_RELEASE_SECONDS * this->outputFrequency)))) {}

// Defined here, where Sample, Stream and VorbisDecoder are complete types, as the unique_ptr
// members need for deletion.
AudioMixer::~AudioMixer() = default;

int AudioMixer::getErrorCode() const {
  std::lock_guard lock(mutex);
  return errorCode;
}

// Takes the lock itself, so code that already holds it must assign errorCode directly; the mutex
// is not recursive.
void AudioMixer::setErrorCode(int code) {
  std::lock_guard lock(mutex);
  errorCode = code;
}

// --- global ---

bool AudioMixer::setGlobalVolume(int option, int value) {
  std::lock_guard lock(mutex);
  int index = globalVolumeIndex(option);
  if (index < 0) {
    errorCode = AUDIO_ERROR_ILLTYPE;
    return false;
  }
  globalVolume[index] = std::clamp(value, 0, AUDIO_GLOBAL_VOLUME_MAX);
  errorCode = AUDIO_OK;
  return true;
}

// An unknown option is answered with -1 and leaves the error code as it was.
int AudioMixer::getGlobalVolume(int option) const {
  std::lock_guard lock(mutex);
  int index = globalVolumeIndex(option);
  return index < 0 ? -1 : globalVolume[index];
}

void AudioMixer::setPaused(bool paused) {
  std::lock_guard lock(mutex);
  bPaused = paused;
  // Paused output costs nothing; measuring starts afresh on resuming.
  busyNanoseconds = 0;
  measuredFrames = 0;
  cpuLoad = 0.0;
}

bool AudioMixer::isPaused() const {
  std::lock_guard lock(mutex);
  return bPaused;
}

// --- samples ---

DecodeResult AudioMixer::decode(const void* data, int size) {
  DecodeResult result;
  if (!data || size <= 0) {
    result.errorCode = AUDIO_ERROR_ILLPARAM;
    return result;
  }
  VorbisDecoder decoder(data, static_cast<std::size_t>(size));
  if (!decoder.isOpen()) {
    result.errorCode = AUDIO_ERROR_FILEFORM;
    return result;
  }
  // Refuses by the reported length before any frame is decoded; readAll() gets the same limit as
  // well. A stereo sample at the limit takes 2^24 * 2 * 4 bytes, which is 128 MiB of floats.
  if (decoder.getTotalFrames() > MAX_SAMPLE_FRAMES) {
    result.errorCode = AUDIO_ERROR_MEM;
    return result;
  }
  auto audio = std::make_shared<DecodedAudio>();
  if (!decoder.readAll(audio->frames, MAX_SAMPLE_FRAMES)) {
    result.errorCode = AUDIO_ERROR_FILEFORM;
    return result;
  }
  audio->channels = decoder.getChannels();
  audio->rate = decoder.getRate();
  result.audio = std::move(audio);
  result.errorCode = AUDIO_OK;
  return result;
}

// The voice count is checked first, so that a bad one does not cost a whole decode.
AudioHandle AudioMixer::sampleLoad(const void* data, int size, int maxVoices, std::uint32_t flags) {
  if (maxVoices < 1) {
    setErrorCode(AUDIO_ERROR_ILLPARAM);
    return 0;
  }
  // Decoding happens outside the lock: the output keeps running meanwhile.
  DecodeResult decoded = decode(data, size);
  if (!decoded.audio) {
    setErrorCode(decoded.errorCode);
    return 0;
  }
  return sampleCreate(std::move(decoded.audio), maxVoices, flags);
}

AudioHandle AudioMixer::sampleCreate(std::shared_ptr<const DecodedAudio> audio, int maxVoices, std::uint32_t flags) {
  if (!audio || audio->channels < 1 || audio->frameCount() < 1 || maxVoices < 1) {
    setErrorCode(AUDIO_ERROR_ILLPARAM);
    return 0;
  }
  auto sample = std::make_unique<Sample>();
  sample->frameCount = audio->frameCount();
  AudioSampleInfo& info = sample->info;
  info.freq = static_cast<std::uint32_t>(audio->rate);
  info.flags = flags;
  info.chans = static_cast<std::uint32_t>(audio->channels);
  // The length is given as 16-bit data although the frames are kept as floats: 1000 stereo frames
  // count as 1000 * 2 * 2 = 4000 bytes.
  info.length = static_cast<std::uint32_t>(sample->frameCount * audio->channels * BYTES_PER_VALUE);
  info.max = static_cast<std::uint32_t>(maxVoices);
  info.origres = 16;
  sample->audio = std::move(audio);
  sample->voices.resize(static_cast<std::size_t>(maxVoices));

  std::lock_guard lock(mutex);
  sample->handle = newHandle();
  // A set sample pointer is what marks a Channel as a voice rather than a stream. The voices still
  // have handle 0 here, so they are free and not yet in the channels map.
  for (Channel& voice : sample->voices) voice.sample = sample.get();
  AudioHandle handle = sample->handle;
  samples.emplace(handle, std::move(sample));
  errorCode = AUDIO_OK;
  return handle;
}

bool AudioMixer::sampleFree(AudioHandle handle) {
  std::lock_guard lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return false;
  }
  // Takes the voices out of the channels map first; erasing the sample destroys the Channel
  // objects those entries point to.
  for (Channel& voice : it->second->voices) freeVoice(voice);
  samples.erase(it);
  errorCode = AUDIO_OK;
  return true;
}

bool AudioMixer::sampleGetInfo(AudioHandle handle, AudioSampleInfo& info) const {
  std::lock_guard lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return false;
  }
  info = it->second->info;
  errorCode = AUDIO_OK;
  return true;
}

AudioHandle AudioMixer::sampleGetChannel(AudioHandle handle) {
  std::lock_guard lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return 0;
  }
  Sample& sample = *it->second;
  Channel* chosen = nullptr;
  for (Channel& voice : sample.voices) {
    // A voice counts as taken from the moment its handle is given out, even if it was never
    // played.
    if (voice.handle == 0) {
      chosen = &voice;
      break;
    }
  }
  // Position wins when both flags are set. The comparisons are strict, so the first of equal
  // voices is taken: with positions 100, 500 and 500 the second voice is reused.
  if (!chosen && (sample.info.flags & AUDIO_SAMPLE_OVER_POS)) {
    for (Channel& voice : sample.voices)
      if (!chosen || voice.position > chosen->position) chosen = &voice;
  } else if (!chosen && (sample.info.flags & AUDIO_SAMPLE_OVER_VOL)) {
    for (Channel& voice : sample.voices)
      if (!chosen || voice.volume < chosen->volume) chosen = &voice;
  }
  if (!chosen) {
    errorCode = AUDIO_ERROR_NOCHAN;
    return 0;
  }
  // Drops the stolen voice's old handle from the map before resetVoice() gives it a new one; for a
  // voice that was free this does nothing.
  freeVoice(*chosen);
  resetVoice(*chosen);
  errorCode = AUDIO_OK;
  return chosen->handle;
}

int AudioMixer::sampleGetChannels(AudioHandle handle) const {
  std::lock_guard lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return -1;
  }
  errorCode = AUDIO_OK;
  return static_cast<int>(std::count_if(it->second->voices.begin(), it->second->voices.end(),
                                        [](const Channel& voice) { return voice.handle != 0; }));
}

// --- streams ---

AudioHandle AudioMixer::streamCreate(const void* data, int size, std::uint32_t flags) {
  if (!data || size <= 0) {
    setErrorCode(AUDIO_ERROR_ILLPARAM);
    return 0;
  }
  auto stream = std::make_unique<Stream>();
  stream->decoder = std::make_unique<VorbisDecoder>(data, static_cast<std::size_t>(size));
  VorbisDecoder& decoder = *stream->decoder;
  // Reads frame 0 for the loop point and then rewinds, which makes decoderNext's initial 0 true.
  // Data that does not yield even one frame is refused here.
  if (!decoder.isOpen() || decoder.read(stream->firstFrame, 1) != 1 || !decoder.seek(0)) {
    setErrorCode(AUDIO_ERROR_FILEFORM);
    return 0;
  }
  stream->flags = flags;
  stream->channels = decoder.getChannels();
  stream->rate = decoder.getRate();
  stream->frameCount = decoder.getTotalFrames();
  stream->channel.stream = stream.get();
  stream->channel.frequency = static_cast<float>(stream->rate);

  std::lock_guard lock(mutex);
  AudioHandle handle = newHandle();
  stream->channel.handle = handle;
  // The handle is entered in both maps: channels serves the calls shared with voices, streams owns
  // the object.
  channels.emplace(handle, &stream->channel);
  streams.emplace(handle, std::move(stream));
  errorCode = AUDIO_OK;
  return handle;
}

bool AudioMixer::streamFree(AudioHandle handle) {
  std::lock_guard lock(mutex);
  auto it = streams.find(handle);
  if (it == streams.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return false;
  }
  // The entry points into the Stream, so it goes before the Stream does.
  channels.erase(handle);
  streams.erase(it);
  errorCode = AUDIO_OK;
  return true;
}

// --- channels ---

bool AudioMixer::channelPlay(AudioHandle handle, bool bRestart) {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  // A stream that played to its end rests with its position at the frame count, so playing it
  // again starts from the beginning even without bRestart.
  if (bRestart || channel->position >= static_cast<double>(frameCount(*channel))) channel->position = 0.0;
  channel->bPlaying = true;
  errorCode = AUDIO_OK;
  return true;
}

bool AudioMixer::channelStop(AudioHandle handle) {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  // A stream keeps its position and can be resumed with channelPlay(); a voice gives up its handle
  // here.
  stopChannel(*channel);
  errorCode = AUDIO_OK;
  return true;
}

void AudioMixer::stopAll() {
  std::lock_guard lock(mutex);
  // Stopping a voice takes it out of the map.
  std::vector<Channel*> all;
  for (auto& entry : channels) all.push_back(entry.second);
  for (Channel* channel : all) stopChannel(*channel);
  errorCode = AUDIO_OK;
}

int AudioMixer::channelIsActive(AudioHandle handle) const {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  return channel && channel->bPlaying ? AUDIO_ACTIVE_PLAYING : AUDIO_ACTIVE_STOPPED;
}

bool AudioMixer::channelSetAttribute(AudioHandle handle, int attrib, float value) {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  if (!isAttribute(attrib)) {
    errorCode = AUDIO_ERROR_ILLTYPE;
    return false;
  }
  // A NaN compares false with both bounds, so clamping would not hold it back from the gains or
  // the position.
  if (!std::isfinite(value)) {
    errorCode = AUDIO_ERROR_ILLPARAM;
    return false;
  }
  // Without this, the next render() would overwrite the new value with the slide's.
  channel->slides[attrib - 1].bActive = false;
  setAttribute(*channel, attrib, value);
  errorCode = AUDIO_OK;
  return true;
}

bool AudioMixer::channelGetAttribute(AudioHandle handle, int attrib, float& value) const {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  switch (attrib) {
    case AUDIO_ATTRIB_FREQ:
      value = channel->frequency;
      break;
    case AUDIO_ATTRIB_VOL:
      value = channel->volume;
      break;
    case AUDIO_ATTRIB_PAN:
      value = channel->pan;
      break;
    default:
      errorCode = AUDIO_ERROR_ILLTYPE;
      return false;
  }
  errorCode = AUDIO_OK;
  return true;
}

bool AudioMixer::channelSlideAttribute(AudioHandle handle, int attrib, float value, int ms) {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  if (!isAttribute(attrib)) {
    errorCode = AUDIO_ERROR_ILLTYPE;
    return false;
  }
  if (!std::isfinite(value)) {
    errorCode = AUDIO_ERROR_ILLPARAM;
    return false;
  }
  // One slide per attribute: a new one replaces a running one and starts from the value reached so
  // far, so there is no jump.
  Slide& slide = channel->slides[attrib - 1];
  switch (attrib) {
    case AUDIO_ATTRIB_FREQ:
      slide.from = channel->frequency;
      break;
    case AUDIO_ATTRIB_VOL:
      slide.from = channel->volume;
      break;
    default:
      slide.from = channel->pan;
      break;
  }
  // The target is resolved to the source's own rate now, so the slide heads there instead of
  // toward 0.
  if (attrib == AUDIO_ATTRIB_FREQ && value <= 0.0f)
    value =
        channel->stream ? static_cast<float>(channel->stream->rate) : static_cast<float>(channel->sample->info.freq);
  if (attrib == AUDIO_ATTRIB_PAN) value = std::clamp(value, -1.0f, 1.0f);
  // Only the top is capped, because a negative target is the request to stop at the end. From 0.5
  // to -1 over 1000 ms the volume reaches 0 after a third, about 333 ms, stays silent, and the
  // channel stops at 1000 ms.
  if (attrib == AUDIO_ATTRIB_VOL) value = std::min(value, 1.0f);
  slide.to = value;
  // Converts to output frames: 250 ms at 44100 Hz are 11025. A negative time counts as 0.
  slide.duration = std::llround(std::max(ms, 0) * static_cast<double>(outputFrequency) / 1000.0);
  slide.elapsed = 0;
  slide.bActive = true;
  errorCode = AUDIO_OK;
  // An instant slide takes effect without waiting for render(). With a negative volume target it
  // frees a voice here, so the handle may be invalid although the call returns true.
  if (slide.duration == 0) advanceSlides(*channel, 0);
  return true;
}

bool AudioMixer::channelIsSliding(AudioHandle handle, int attrib) const {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel || !isAttribute(attrib)) return false;
  return channel->slides[attrib - 1].bActive;
}

std::int64_t AudioMixer::channelGetLength(AudioHandle handle) const {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return -1;
  errorCode = AUDIO_OK;
  return frameCount(*channel) * channelCount(*channel) * BYTES_PER_VALUE;
}

std::int64_t AudioMixer::channelGetPosition(AudioHandle handle) const {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return -1;
  errorCode = AUDIO_OK;
  // The fraction is dropped before multiplying, so the result falls on a frame boundary: position
  // 10.7 in stereo gives 40 bytes.
  return static_cast<std::int64_t>(channel->position) * channelCount(*channel) * BYTES_PER_VALUE;
}

bool AudioMixer::channelSetPosition(AudioHandle handle, std::int64_t bytes) {
  std::lock_guard lock(mutex);
  Channel* channel = findChannel(handle);
  if (!channel) return false;
  // An offset inside a frame rounds down to its start: in stereo, byte 10 becomes frame 2.
  // Negative offsets need their own test below, since -3 / 4 is 0 in C++.
  std::int64_t frame = bytes / (channelCount(*channel) * BYTES_PER_VALUE);
  if (bytes < 0 || frame >= frameCount(*channel)) {
    errorCode = AUDIO_ERROR_POSITION;
    return false;
  }
  // A stream's decoder is not moved here; Stream::frame() seeks when the next frame is read.
  channel->position = static_cast<double>(frame);
  errorCode = AUDIO_OK;
  return true;
}

// --- output ---

void AudioMixer::render(std::int16_t* out, int frames) {
  std::lock_guard lock(mutex);
  if (frames <= 0) return;
  std::fill(out, out + 2 * frames, std::int16_t{0});
  if (bPaused) return;
  const auto started = std::chrono::steady_clock::now();
  // The channel set cannot change during the call; voices that end are only marked free.
  liveChannels.clear();
  // Mixing goes over a copy because freeVoice() erases ended voices from the map, which would
  // break a loop over the map itself. The pointers stay valid, as freeing a sample or stream needs
  // the lock held here.
  for (auto& entry : channels) liveChannels.push_back(entry.second);
  mixBuffer.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  for (Channel* channel : liveChannels) mixChannel(*channel, mixBuffer.data(), frames);
  for (int f = 0; f < frames; ++f) {
    float& left = mixBuffer[2 * static_cast<std::size_t>(f)];
    float& right = mixBuffer[2 * static_cast<std::size_t>(f) + 1];
    // The gain recovers toward 1, but never so far that this frame passes the ceiling.
    limitGain += (1.0f - limitGain) * limitRecovery;
    const float peak = std::max(std::fabs(left), std::fabs(right));
    // A peak of 1.94 sets the gain to 0.5, which brings that frame to exactly the ceiling. One
    // gain for both sides keeps the stereo balance. The peak cannot be 0 when the division is
    // reached.
    if (peak * limitGain > LIMIT_CEILING) limitGain = LIMIT_CEILING / peak;
    left *= limitGain;
    right *= limitGain;
  }
  for (int i = 0; i < 2 * frames; ++i)
    out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mixBuffer[i], -1.0f, 1.0f) * 32767.0f));

  busyNanoseconds +=
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
  measuredFrames += frames;
  // A new figure is made once at least a second of output has been rendered: 10 ms of work for
  // 44100 frames at 44100 Hz gives 1.0 percent.
  if (measuredFrames >= outputFrequency) {
    const double outputNanoseconds = static_cast<double>(measuredFrames) * 1e9 / outputFrequency;
    cpuLoad = 100.0 * static_cast<double>(busyNanoseconds) / outputNanoseconds;
    busyNanoseconds = 0;
    measuredFrames = 0;
  }
}

// Works in runs: a channel without slides is mixed in one run, a sliding one in short runs with
// fixed gains and frequency. It adds to mix, so the caller clears the buffer first. It may free
// the voice, after which nothing more is added.
void AudioMixer::mixChannel(Channel& channel, float* mix, int frames) {
  if (channel.handle == 0) return;
  const bool bSliding = channel.slides[0].bActive || channel.slides[1].bActive || channel.slides[2].bActive;
  if (!channel.bPlaying) {
    // Slides run on the output's time, also for a channel that does not play.
    if (bSliding) advanceSlides(channel, frames);
    return;
  }
  const float kindGain = static_cast<float>(globalVolume[channel.stream ? 1 : 0]) / AUDIO_GLOBAL_VOLUME_MAX;
  float leftGain = 0.0f;
  float rightGain = 0.0f;
  auto updateGains = [&] {
    const float gain = std::max(channel.volume, 0.0f) * kindGain;
    // Panning only turns down the far side: pan 0.5 gives the left side half the gain and leaves
    // the right at full.
    leftGain = gain * std::min(1.0f, 1.0f - channel.pan);
    rightGain = gain * std::min(1.0f, 1.0f + channel.pan);
  };
  updateGains();
  int f = 0;
  while (f < frames) {
    int run = frames - f;
    if (bSliding) {
      // Sliding attributes move in short steps, each ending no later than the slide itself.
      run = std::min(run, SLIDE_STEP_FRAMES);
      // Each active slide can only shorten the run, so the one nearest its end decides: with 5
      // frames left, the run is 5. The lower bound of 1 keeps the loop moving.
      for (const Slide& slide : channel.slides)
        if (slide.bActive) run = static_cast<int>(std::clamp<std::int64_t>(slide.duration - slide.elapsed, 1, run));
      // Slides move before the run is mixed, so the run uses the values at its end. False means
      // that the voice was freed; a stream stopped by its slide returns true and is caught by the
      // bPlaying test.
      if (!advanceSlides(channel, run)) return;
      if (!channel.bPlaying) {
        advanceSlides(channel, frames - f - run);
        return;
      }
      updateGains();
    }
    // Advances the outer loop's f itself, so the while condition sees the frames already mixed.
    for (const int end = f + run; f < end; ++f) {
      float left = 0.0f;
      float right = 0.0f;
      readFrame(channel, left, right);
      mix[2 * f] += left * leftGain;
      mix[2 * f + 1] += right * rightGain;
      advance(channel);
      if (!channel.bPlaying) {
        // Ended: a voice is free now; a stream stays and its slides go on.
        if (channel.handle != 0 && bSliding) advanceSlides(channel, frames - f - 1);
        return;
      }
    }
  }
}

int AudioMixer::countPlaying() const {
  std::lock_guard lock(mutex);
  return static_cast<int>(
      std::count_if(channels.begin(), channels.end(), [](const auto& entry) { return entry.second->bPlaying; }));
}

double AudioMixer::getCpuLoad() const {
  std::lock_guard lock(mutex);
  return bPaused ? 0.0 : cpuLoad;
}

// --- private ---

AudioMixer::Channel* AudioMixer::findChannel(AudioHandle handle) const {
  // The caller must hold the lock, and the pointer is to be used only while it does. A miss sets
  // the error code, so callers just return their failure value.
  auto it = channels.find(handle);
  if (handle == 0 || it == channels.end()) {
    errorCode = AUDIO_ERROR_HANDLE;
    return nullptr;
  }
  return it->second;
}

// Samples, voices and streams share one number range. Counting on instead of reusing the lowest
// free number keeps an old handle from soon naming something else. Streams need no check of their
// own, being in channels too.
AudioHandle AudioMixer::newHandle() {
  do ++lastHandle;
  while (lastHandle == 0 || samples.count(lastHandle) || channels.count(lastHandle));
  return lastHandle;
}

// The voice must already be out of the channels map, or its old entry would remain. Assigning a
// fresh Channel clears position, slides and playing state, and also the sample pointer, which is
// therefore saved and put back.
void AudioMixer::resetVoice(Channel& voice) {
  Sample* sample = voice.sample;
  voice = Channel();
  voice.sample = sample;
  voice.volume = sample->info.volume;
  voice.pan = sample->info.pan;
  voice.frequency = static_cast<float>(sample->info.freq);
  voice.handle = newHandle();
  channels.emplace(voice.handle, &voice);
}

// The handle is the map key, so the entry is erased before the handle is cleared. The sample
// pointer stays, ready for the voice's next use.
void AudioMixer::freeVoice(Channel& voice) {
  if (voice.handle == 0) return;
  channels.erase(voice.handle);
  voice.handle = 0;
  voice.bPlaying = false;
}

// May erase from the channels map, so it must not be called from a loop over that map.
void AudioMixer::stopChannel(Channel& channel) {
  channel.bPlaying = false;
  if (channel.sample) freeVoice(channel);
}

void AudioMixer::setAttribute(Channel& channel, int attrib, float value) {
  switch (attrib) {
    case AUDIO_ATTRIB_FREQ:
      channel.frequency = value > 0.0f     ? value
                          : channel.stream ? static_cast<float>(channel.stream->rate)
                                           : static_cast<float>(channel.sample->info.freq);
      break;
    case AUDIO_ATTRIB_VOL:
      channel.volume = std::clamp(value, 0.0f, 1.0f);
      break;
    case AUDIO_ATTRIB_PAN:
      channel.pan = std::clamp(value, -1.0f, 1.0f);
      break;
    default:
      break;
  }
}

// Each slide is a straight line in output frames: from 0.2 to 1.0, a quarter of the way gives 0.4.
// Testing for the end first pins t to 1 when elapsed overshoots and avoids dividing by a zero
// duration.
bool AudioMixer::advanceSlides(Channel& channel, std::int64_t frames) {
  for (int i = 0; i < 3; ++i) {
    Slide& slide = channel.slides[i];
    if (!slide.bActive) continue;
    slide.elapsed += frames;
    bool bDone = slide.elapsed >= slide.duration;
    float t =
        bDone ? 1.0f : static_cast<float>(static_cast<double>(slide.elapsed) / static_cast<double>(slide.duration));
    float value = slide.from + (slide.to - slide.from) * t;
    if (i + 1 == AUDIO_ATTRIB_VOL) {
      channel.volume = std::clamp(value, 0.0f, 1.0f);
    } else {
      setAttribute(channel, i + 1, value);
    }
    if (bDone) {
      slide.bActive = false;
      // Tests the target, as the volume itself is clamped and cannot go below 0. A slide to
      // exactly 0 therefore leaves the channel playing silently.
      if (i + 1 == AUDIO_ATTRIB_VOL && slide.to < 0.0f) {
        stopChannel(channel);
        return channel.handle != 0;
      }
    }
  }
  return true;
}

// Blends linearly between two neighbouring frames: at position 10.25, values 0.4 and 0.8 give 0.5.
// The right side reads value chans - 1, which in mono is the same value as the left.
void AudioMixer::readFrame(Channel& channel, float& left, float& right) {
  std::int64_t count = frameCount(channel);
  int chans = channelCount(channel);
  std::int64_t index = static_cast<std::int64_t>(channel.position);
  float frac = static_cast<float>(channel.position - static_cast<double>(index));
  std::int64_t nextIndex = index + 1;
  const float* a;
  const float* b;
  if (channel.sample) {
    const float* frames = channel.sample->audio->frames.data();
    a = frames + index * chans;
    // After the last frame comes the first one when looping, for a seamless joint; otherwise the
    // last frame is blended with itself.
    b = nextIndex < count ? frames + nextIndex * chans : isLooping(channel) ? frames : a;
  } else {
    Stream& stream = *channel.stream;
    // The successor first: reading on keeps the current frame in the cache.
    b = nextIndex < count ? stream.frame(nextIndex) : isLooping(channel) ? stream.firstFrame.data() : nullptr;
    // Copied by value, because the next frame() call may replace the cache that b points into.
    float nextValues[2] = {b ? b[0] : 0.0f, b ? b[chans - 1] : 0.0f};
    a = stream.frame(index);
    if (!b) {
      nextValues[0] = a[0];
      nextValues[1] = a[chans - 1];
    }
    left = a[0] + (nextValues[0] - a[0]) * frac;
    right = a[chans - 1] + (nextValues[1] - a[chans - 1]) * frac;
    return;
  }
  left = a[0] + (b[0] - a[0]) * frac;
  right = a[chans - 1] + (b[chans - 1] - a[chans - 1]) * frac;
}

void AudioMixer::advance(Channel& channel) {
  // The step is in source frames per output frame: a 22050 Hz source on a 44100 Hz output moves by
  // 0.5, so each source frame is used twice.
  channel.position += channel.frequency / outputFrequency;
  double count = static_cast<double>(frameCount(channel));
  if (channel.position < count) return;
  if (isLooping(channel) && count > 0.0) {
    // Keeps the overshoot so that loops do not drift: with 1000 frames, 1000.4 becomes 0.4. The
    // remainder also covers a step longer than the whole source.
    channel.position = std::fmod(channel.position, count);
  } else {
    // Parks a stream exactly at its end, the state by which channelPlay() knows to start over.
    channel.position = count;
    stopChannel(channel);
  }
}

// Relies on a Channel having either its sample or its stream set; channelCount() and isLooping()
// choose in the same way.
std::int64_t AudioMixer::frameCount(const Channel& channel) const {
  return channel.sample ? channel.sample->frameCount : channel.stream->frameCount;
}

int AudioMixer::channelCount(const Channel& channel) const {
  return channel.sample ? static_cast<int>(channel.sample->info.chans) : channel.stream->channels;
}

bool AudioMixer::isLooping(const Channel& channel) const {
  std::uint32_t flags = channel.sample ? channel.sample->info.flags : channel.stream->flags;
  return (flags & AUDIO_SAMPLE_LOOP) != 0;
}

}  // namespace platform
