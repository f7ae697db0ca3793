// The software mixer: decoding, voice allocation and stealing, the volume and pan law, linear
// slides on the rendered time, stream positions, lengths and loops, global volumes and pause, and
// its CPU figure.

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/SampleDecodeQueue.h"
#include "platform/VorbisDecoder.h"
#include "platform/VorbisEncoder.h"

using namespace platform;

namespace {

constexpr int RATE = 8000;

std::vector<std::int16_t> renderFrames(AudioMixer& mixer, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  mixer.render(out.data(), frames);
  return out;
}

// The largest absolute value on one side (0 left, 1 right).
int peak(const std::vector<std::int16_t>& frames, int side) {
  int result = 0;
  for (std::size_t i = static_cast<std::size_t>(side); i < frames.size(); i += 2)
    result = std::max(result, std::abs(static_cast<int>(frames[i])));
  return result;
}

class AudioMixerTest : public testing::Test {
 protected:
  AudioMixer mixer{RATE};
  std::vector<std::uint8_t> tone = VorbisEncoder::encodeTone(RATE, 1, RATE);  // one second, mono

  AudioHandle load(int voices, std::uint32_t flags) {
    AudioHandle sample = mixer.sampleLoad(tone.data(), static_cast<int>(tone.size()), voices, flags);
    EXPECT_NE(sample, 0u);
    return sample;
  }
};

}  // namespace

TEST_F(AudioMixerTest, LoadsASampleAndDescribesIt) {
  AudioHandle sample = load(3, AUDIO_SAMPLE_OVER_POS);
  AudioSampleInfo info;
  ASSERT_TRUE(mixer.sampleGetInfo(sample, info));
  EXPECT_EQ(info.freq, static_cast<std::uint32_t>(RATE));
  EXPECT_EQ(info.chans, 1u);
  EXPECT_EQ(info.length, static_cast<std::uint32_t>(RATE * 2));
  EXPECT_EQ(info.max, 3u);

  std::vector<std::uint8_t> garbage(500, 0x4f);
  EXPECT_EQ(mixer.sampleLoad(garbage.data(), 500, 1, 0), 0u);
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_FILEFORM);
  // A truncated file is refused, never read past its end.
  EXPECT_EQ(mixer.sampleLoad(tone.data(), 100, 1, 0), 0u);
  EXPECT_EQ(mixer.streamCreate(garbage.data(), 500, 0), 0u);
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_FILEFORM);
}

TEST_F(AudioMixerTest, FramesDecodedOnTheQueueMakeSamplesThatShareThemAndPlayAsLoadedOnes) {
  std::vector<std::uint8_t> garbage(500, 0x4f);
  std::shared_future<DecodeResult> good, bad, empty;
  {
    SampleDecodeQueue queue;
    good = queue.submit(tone);
    bad = queue.submit(garbage);
    empty = queue.submit({});
    good.wait();
    bad.wait();
    empty.wait();
    EXPECT_EQ(queue.pending(), 0u);
  }
  EXPECT_EQ(bad.get().errorCode, AUDIO_ERROR_FILEFORM);
  EXPECT_EQ(bad.get().audio, nullptr);
  EXPECT_EQ(empty.get().errorCode, AUDIO_ERROR_ILLPARAM);
  const DecodeResult& result = good.get();
  ASSERT_EQ(result.errorCode, AUDIO_OK);
  ASSERT_NE(result.audio, nullptr);
  EXPECT_EQ(result.audio->frameCount(), RATE);

  // Two samples of the one decoding sound exactly like a sample loaded from the file.
  const AudioHandle first = mixer.sampleCreate(result.audio, 1, 0);
  const AudioHandle second = mixer.sampleCreate(result.audio, 1, 0);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(result.audio.use_count(), 3);
  AudioMixer reference(RATE);
  reference.channelPlay(
      reference.sampleGetChannel(reference.sampleLoad(tone.data(), static_cast<int>(tone.size()), 1, 0)), false);
  mixer.channelPlay(mixer.sampleGetChannel(second), false);
  EXPECT_EQ(renderFrames(mixer, 300), renderFrames(reference, 300));
  mixer.sampleFree(first);
  EXPECT_EQ(result.audio.use_count(), 2);

  EXPECT_EQ(mixer.sampleCreate(nullptr, 1, 0), 0u);
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_ILLPARAM);
  EXPECT_EQ(mixer.sampleCreate(result.audio, 0, 0), 0u);
}

// Whoever takes a file gets its own frames at once, whether the worker had begun it or not, and the
// file's result is then set for everyone else who holds it; a queue given another queue's file
// hands back that file's result, never one of its own.
TEST_F(AudioMixerTest, ATakenFileIsItsOwnResultWhereverItWasDecoded) {
  std::vector<std::uint8_t> garbage(500, 0x4f);
  SampleDecodeQueue queue;
  std::vector<SampleDecodeQueue::Ticket> tickets;
  for (int i = 0; i < 12; ++i) tickets.push_back(queue.enqueue(i % 2 ? garbage : tone));
  for (auto it = tickets.rbegin(); it != tickets.rend(); ++it) {
    const bool bTone = (it - tickets.rbegin()) % 2 == 1;
    const DecodeResult taken = queue.take(*it);
    EXPECT_EQ(taken.errorCode, bTone ? AUDIO_OK : AUDIO_ERROR_FILEFORM);
    ASSERT_EQ(taken.audio != nullptr, bTone);
    if (bTone) {
      EXPECT_EQ(taken.audio->frameCount(), RATE);
    }
    ASSERT_EQ(it->result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(it->result.get().audio, taken.audio);
    EXPECT_FALSE(queue.isDecoding(*it)) << "a taken file keeps no one waiting";
  }
  EXPECT_FALSE(queue.isDecoding(SampleDecodeQueue::Ticket{}));
  EXPECT_EQ(queue.pending(), 0u);

  SampleDecodeQueue other;
  const SampleDecodeQueue::Ticket mine = queue.enqueue(tone);
  const SampleDecodeQueue::Ticket theirs = other.enqueue(garbage);
  const DecodeResult taken = other.take(mine);
  ASSERT_NE(taken.audio, nullptr);
  EXPECT_EQ(taken.audio->frameCount(), RATE);
  EXPECT_EQ(other.take(theirs).errorCode, AUDIO_ERROR_FILEFORM);
  EXPECT_EQ(queue.take(SampleDecodeQueue::Ticket{}).audio, nullptr);

  // A deflated file is inflated first; one that does not inflate to its length is left to the
  // caller as never decoded.
  uLongf deflatedLength = compressBound(static_cast<uLong>(tone.size()));
  std::vector<std::uint8_t> deflated(deflatedLength);
  ASSERT_EQ(compress(deflated.data(), &deflatedLength, tone.data(), static_cast<uLong>(tone.size())), Z_OK);
  deflated.resize(deflatedLength);
  const int size = static_cast<int>(tone.size());
  const DecodeResult inflated = queue.take(queue.enqueue(deflated, size));
  ASSERT_NE(inflated.audio, nullptr);
  EXPECT_EQ(inflated.audio->frameCount(), RATE);
  std::vector<std::uint8_t> cut(deflated.begin(), deflated.end() - 8);
  for (const auto& [bytes, length] :
       {std::pair{deflated, size + 1}, std::pair{deflated, size - 1}, std::pair{cut, size}, std::pair{garbage, size}}) {
    const DecodeResult refused = queue.take(queue.enqueue(bytes, length));
    EXPECT_EQ(refused.audio, nullptr);
    EXPECT_EQ(refused.errorCode, AUDIO_ERROR_UNKNOWN);
  }
}

TEST_F(AudioMixerTest, TwoVoicesSumAndAnEndedVoiceFreesItsSlot) {
  AudioHandle sample = load(2, 0);
  // At 0.9 the two half-scale tones sum to less than the limiter's ceiling.
  constexpr float VOLUME = 0.9f;
  AudioMixer single(RATE);
  AudioHandle alone = single.sampleLoad(tone.data(), static_cast<int>(tone.size()), 1, 0);
  AudioHandle voice = single.sampleGetChannel(alone);
  single.channelSetAttribute(voice, AUDIO_ATTRIB_VOL, VOLUME);
  single.channelPlay(voice, false);
  std::vector<std::int16_t> one = renderFrames(single, 400);

  mixer.setGlobalVolume(AUDIO_CONFIG_GVOL_SAMPLE, AUDIO_GLOBAL_VOLUME_MAX);
  AudioHandle a = mixer.sampleGetChannel(sample);
  AudioHandle b = mixer.sampleGetChannel(sample);
  ASSERT_NE(a, b);
  for (AudioHandle each : {a, b}) {
    mixer.channelSetAttribute(each, AUDIO_ATTRIB_VOL, VOLUME);
    mixer.channelPlay(each, false);
  }
  std::vector<std::int16_t> two = renderFrames(mixer, 400);
  for (std::size_t i = 0; i < two.size(); ++i) EXPECT_NEAR(two[i], 2 * one[i], 2) << i;
  EXPECT_GT(peak(one, 0), 10000);  // the tone is really there

  // Both voices end with the sample, their handles go and the slots are free again.
  renderFrames(mixer, RATE);
  EXPECT_EQ(mixer.countPlaying(), 0);
  EXPECT_EQ(mixer.sampleGetChannels(sample), 0);
  EXPECT_FALSE(mixer.channelPlay(a, false));
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_HANDLE);
  EXPECT_NE(mixer.sampleGetChannel(sample), 0u);
}

// Four half-scale tones in phase would reach twice full scale: the limiter turns the mix down
// instead of clipping it, so that no sample passes the ceiling while the passage stays loud; once
// it is over, the gain comes back within a few release times and one tone plays at its own level.
TEST_F(AudioMixerTest, ALimiterTurnsALoudMixDownInsteadOfClippingAndRecovers) {
  AudioHandle sample = load(4, 0);
  std::vector<AudioHandle> voices;
  for (int i = 0; i < 4; ++i) voices.push_back(mixer.sampleGetChannel(sample));
  for (AudioHandle voice : voices) mixer.channelPlay(voice, false);
  const std::vector<std::int16_t> loud = renderFrames(mixer, RATE / 4);
  const int ceiling = static_cast<int>(std::lround(AudioMixer::LIMIT_CEILING * 32767.0f));
  for (int side : {0, 1}) {
    EXPECT_LE(peak(loud, side), ceiling);
    EXPECT_GT(peak(loud, side), ceiling - 400) << "the loud passage stays loud";
  }

  for (std::size_t i = 1; i < voices.size(); ++i) mixer.channelStop(voices[i]);
  const double release = AudioMixer::LIMIT_RELEASE_SECONDS;
  renderFrames(mixer, static_cast<int>(6.0 * release * RATE));
  const std::vector<std::int16_t> alone = renderFrames(mixer, RATE / 10);
  EXPECT_NEAR(peak(alone, 0), 16384, 16384 * 0.02) << "one tone at its own half scale again";
}

TEST_F(AudioMixerTest, AFullSampleStealsItsFurthestVoiceOrRefuses) {
  AudioHandle over = load(2, AUDIO_SAMPLE_OVER_POS);
  AudioHandle first = mixer.sampleGetChannel(over);
  mixer.channelPlay(first, false);
  renderFrames(mixer, 300);
  AudioHandle second = mixer.sampleGetChannel(over);
  mixer.channelPlay(second, false);
  renderFrames(mixer, 100);
  EXPECT_EQ(mixer.sampleGetChannels(over), 2);

  AudioHandle third = mixer.sampleGetChannel(over);
  ASSERT_NE(third, 0u);
  EXPECT_EQ(mixer.channelIsActive(first), AUDIO_ACTIVE_STOPPED);  // stolen: the furthest along
  EXPECT_FALSE(mixer.channelStop(first));
  EXPECT_EQ(mixer.channelIsActive(second), AUDIO_ACTIVE_PLAYING);
  EXPECT_EQ(mixer.channelGetPosition(third), 0);
  EXPECT_EQ(mixer.sampleGetChannels(over), 2);

  AudioHandle strict = load(1, 0);
  ASSERT_NE(mixer.sampleGetChannel(strict), 0u);
  EXPECT_EQ(mixer.sampleGetChannel(strict), 0u);
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_NOCHAN);

  // Freeing the sample ends its voices.
  EXPECT_TRUE(mixer.sampleFree(over));
  EXPECT_EQ(mixer.channelIsActive(second), AUDIO_ACTIVE_STOPPED);
  EXPECT_EQ(mixer.countPlaying(), 0);
}

TEST_F(AudioMixerTest, VolumeAndPanFollowTheLinearLaw) {
  // A constant-level source shows the gains directly: a square wave well inside the codec's range.
  std::vector<std::uint8_t> square =
      VorbisEncoder::encode(RATE, 1, RATE, [](int frame, int) { return (frame / 20) % 2 ? 0.4f : -0.4f; });
  AudioHandle sample = mixer.sampleLoad(square.data(), static_cast<int>(square.size()), 1, 0);
  ASSERT_NE(sample, 0u);
  struct Case {
    float volume, pan;
    int globalVolume;
    double left, right;  // expected gains
  };
  const Case cases[] = {
      {1.0f, 0.0f, 10000, 1.0, 1.0},  {0.5f, 0.0f, 10000, 0.5, 0.5}, {1.0f, 1.0f, 10000, 0.0, 1.0},
      {1.0f, -0.5f, 10000, 1.0, 0.5}, {2.0f, 3.0f, 10000, 0.0, 1.0}, {1.0f, 0.0f, 2500, 0.25, 0.25},
  };
  AudioHandle reference = mixer.sampleGetChannel(sample);
  mixer.channelPlay(reference, false);
  int full = peak(renderFrames(mixer, 2000), 0);
  mixer.channelStop(reference);
  ASSERT_GT(full, 9000);
  for (const Case& c : cases) {
    mixer.setGlobalVolume(AUDIO_CONFIG_GVOL_SAMPLE, c.globalVolume);
    AudioHandle voice = mixer.sampleGetChannel(sample);
    mixer.channelSetAttribute(voice, AUDIO_ATTRIB_VOL, c.volume);
    mixer.channelSetAttribute(voice, AUDIO_ATTRIB_PAN, c.pan);
    mixer.channelPlay(voice, false);
    std::vector<std::int16_t> out = renderFrames(mixer, 2000);
    EXPECT_NEAR(peak(out, 0), c.left * full, 0.03 * full) << c.volume << " " << c.pan << " " << c.globalVolume;
    EXPECT_NEAR(peak(out, 1), c.right * full, 0.03 * full) << c.volume << " " << c.pan << " " << c.globalVolume;
    mixer.channelStop(voice);
  }
}

TEST_F(AudioMixerTest, SlidesMoveLinearlyWithTheRenderedTime) {
  AudioHandle sample = load(1, AUDIO_SAMPLE_LOOP);
  AudioHandle voice = mixer.sampleGetChannel(sample);
  mixer.channelPlay(voice, false);
  ASSERT_TRUE(mixer.channelSlideAttribute(voice, AUDIO_ATTRIB_FREQ, 2.0f * RATE, 1000));
  ASSERT_TRUE(mixer.channelSlideAttribute(voice, AUDIO_ATTRIB_PAN, -1.0f, 500));
  float value = 0.0f;
  renderFrames(mixer, RATE / 4);  // 250 ms
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_FREQ, value);
  EXPECT_NEAR(value, 1.25f * RATE, 2.0f);
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_PAN, value);
  EXPECT_NEAR(value, -0.5f, 0.001f);
  EXPECT_TRUE(mixer.channelIsSliding(voice, AUDIO_ATTRIB_PAN));
  renderFrames(mixer, RATE / 4);
  EXPECT_FALSE(mixer.channelIsSliding(voice, AUDIO_ATTRIB_PAN));
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_PAN, value);
  EXPECT_EQ(value, -1.0f);

  // Setting an attribute ends its slide; a frequency of 0 is the sample's own rate.
  mixer.channelSetAttribute(voice, AUDIO_ATTRIB_FREQ, 0.0f);
  EXPECT_FALSE(mixer.channelIsSliding(voice, AUDIO_ATTRIB_FREQ));
  renderFrames(mixer, 100);
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_FREQ, value);
  EXPECT_EQ(value, static_cast<float>(RATE));

  // Nothing moves while the output is paused, and paused output is silence.
  mixer.channelSlideAttribute(voice, AUDIO_ATTRIB_VOL, 0.0f, 1000);
  mixer.setPaused(true);
  EXPECT_EQ(peak(renderFrames(mixer, RATE), 0), 0);
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_VOL, value);
  EXPECT_EQ(value, 1.0f);
  mixer.setPaused(false);
  renderFrames(mixer, RATE / 10);
  mixer.channelGetAttribute(voice, AUDIO_ATTRIB_VOL, value);
  EXPECT_NEAR(value, 0.9f, 0.001f);

  // A fade to below 0 stops the voice when it ends, a fade to 0 only silences it.
  mixer.channelSlideAttribute(voice, AUDIO_ATTRIB_VOL, -0.001f, 250);
  renderFrames(mixer, RATE / 4 - 10);
  EXPECT_EQ(mixer.channelIsActive(voice), AUDIO_ACTIVE_PLAYING);
  renderFrames(mixer, 20);
  EXPECT_EQ(mixer.channelIsActive(voice), AUDIO_ACTIVE_STOPPED);
  AudioHandle other = mixer.sampleGetChannel(sample);
  mixer.channelPlay(other, false);
  mixer.channelSlideAttribute(other, AUDIO_ATTRIB_VOL, 0.0f, 100);
  renderFrames(mixer, RATE);
  EXPECT_EQ(mixer.channelIsActive(other), AUDIO_ACTIVE_PLAYING);
}

TEST_F(AudioMixerTest, StreamsReportPositionsAndLengthsAndLoop) {
  std::vector<std::uint8_t> stereo = VorbisEncoder::encodeTone(RATE, 2, RATE);
  AudioHandle once = mixer.streamCreate(stereo.data(), static_cast<int>(stereo.size()), 0);
  AudioHandle looped = mixer.streamCreate(stereo.data(), static_cast<int>(stereo.size()), AUDIO_SAMPLE_LOOP);
  ASSERT_NE(once, 0u);
  ASSERT_NE(looped, 0u);
  const std::int64_t length = RATE * 2 * 2;
  EXPECT_EQ(mixer.channelGetLength(once), length);
  EXPECT_EQ(mixer.channelIsActive(once), AUDIO_ACTIVE_STOPPED);

  mixer.channelPlay(once, true);
  mixer.channelPlay(looped, true);
  std::vector<std::int16_t> start = renderFrames(mixer, 1000);
  EXPECT_GT(peak(start, 0), 10000);
  EXPECT_EQ(mixer.channelGetPosition(once), 1000 * 4);
  ASSERT_TRUE(mixer.channelSetPosition(once, length / 2));
  EXPECT_EQ(mixer.channelGetPosition(once), length / 2);
  EXPECT_FALSE(mixer.channelSetPosition(once, length));
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_POSITION);

  renderFrames(mixer, RATE - 1000 + 500);  // past the end of the first, round the loop of the second
  EXPECT_EQ(mixer.channelIsActive(once), AUDIO_ACTIVE_STOPPED);
  EXPECT_EQ(mixer.channelGetPosition(once), length);
  EXPECT_EQ(mixer.channelIsActive(looped), AUDIO_ACTIVE_PLAYING);
  EXPECT_EQ(mixer.channelGetPosition(looped), 500 * 4);
  // The looped stream goes on sounding after its loop point.
  EXPECT_GT(peak(renderFrames(mixer, 500), 1), 10000);

  // Played again without restart, an ended stream starts over; a stream stays after it stops.
  EXPECT_TRUE(mixer.channelPlay(once, false));
  EXPECT_EQ(mixer.channelGetPosition(once), 0);
  EXPECT_TRUE(mixer.channelStop(once));
  EXPECT_EQ(mixer.channelGetLength(once), length);
  EXPECT_TRUE(mixer.streamFree(once));
  EXPECT_EQ(mixer.channelGetLength(once), -1);
  EXPECT_EQ(mixer.getErrorCode(), AUDIO_ERROR_HANDLE);
}

TEST_F(AudioMixerTest, StreamsHonourFrequencyAndTheStreamVolume) {
  AudioHandle stream = mixer.streamCreate(tone.data(), static_cast<int>(tone.size()), 0);
  mixer.channelSetAttribute(stream, AUDIO_ATTRIB_FREQ, 2.0f * RATE);
  mixer.channelPlay(stream, true);
  renderFrames(mixer, 1000);
  EXPECT_EQ(mixer.channelGetPosition(stream), 2000 * 2);
  mixer.setGlobalVolume(AUDIO_CONFIG_GVOL_STREAM, 0);
  EXPECT_EQ(peak(renderFrames(mixer, 500), 0), 0);
  EXPECT_FALSE(mixer.setGlobalVolume(99, 0));
}

namespace {

// Makes the last page of an Ogg file state the given length in frames, its check sum mended.
void claimLength(std::vector<std::uint8_t>& file, std::int64_t frames) {
  std::size_t last = 0;
  for (std::size_t at = 0; at + 27 <= file.size();) {
    last = at;
    const std::size_t segments = file[at + 26];
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += file[at + 27 + i];
    at += 27 + segments + body;
  }
  for (int i = 0; i < 8; ++i) file[last + 6 + i] = static_cast<std::uint8_t>(frames >> (8 * i));
  ogg_page page;
  page.header = &file[last];
  page.header_len = 27 + file[last + 26];
  page.body = &file[last] + page.header_len;
  page.body_len = static_cast<long>(file.size() - last) - page.header_len;
  ogg_page_checksum_set(&page);
}

// Noise at full scale: big packets, so the file has many pages.
std::vector<std::uint8_t> encodeNoise(int frames) {
  std::uint32_t state = 12345;
  return VorbisEncoder::encode(RATE, 1, frames, [&](int, int) {
    state = state * 1103515245u + 12345u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 1.6f - 0.8f;
  });
}

}  // namespace

TEST_F(AudioMixerTest, AStreamPlaysSilenceWhereItsDataEndsEarly) {
  // A damaged file: its last page states a second more than the data holds.
  const int held = 4 * RATE;
  std::vector<std::uint8_t> file = encodeNoise(held);
  claimLength(file, held + RATE);
  VorbisDecoder decoder(file.data(), file.size());
  std::vector<float> decoded;
  ASSERT_TRUE(decoder.readAll(decoded, 1 << 20));
  ASSERT_EQ(decoder.getTotalFrames(), held + RATE);
  ASSERT_EQ(static_cast<int>(decoded.size()), held);

  AudioHandle stream = mixer.streamCreate(file.data(), static_cast<int>(file.size()), 0);
  ASSERT_NE(stream, 0u);
  mixer.channelPlay(stream, true);
  EXPECT_GT(peak(renderFrames(mixer, held - 1), 0), 10000);
  const std::vector<std::int16_t> after = renderFrames(mixer, RATE + 1);
  EXPECT_EQ(peak(std::vector<std::int16_t>(after.begin() + 4, after.end()), 0), 0) << "silence after the data";
  EXPECT_EQ(mixer.channelIsActive(stream), AUDIO_ACTIVE_STOPPED);

  // Placed past the data that is there, the stream is silent from there on.
  mixer.channelPlay(stream, true);
  renderFrames(mixer, 100);
  ASSERT_TRUE(mixer.channelSetPosition(stream, static_cast<std::int64_t>(held + RATE / 2) * 2));
  EXPECT_EQ(peak(renderFrames(mixer, 200), 0), 0);
}

namespace {

// The largest change from one frame to the next on one side.
int largestStep(const std::vector<std::int16_t>& frames, int side) {
  int result = 0;
  for (std::size_t i = static_cast<std::size_t>(side) + 2; i < frames.size(); i += 2)
    result = std::max(result, std::abs(frames[i] - frames[i - 2]));
  return result;
}

TEST(AudioMixerLoops, WholeSinePeriodsPlayOnAcrossTheLoopPointWithoutAGapOrAClick) {
  // 100 Hz at 8000 Hz: 80 frames a period, and 25 whole periods in a quarter of a second.
  constexpr double HZ = 100.0;
  const int length = RATE / 4;
  const std::vector<std::uint8_t> sine = VorbisEncoder::encodeTone(RATE, 1, length, HZ);
  const double amplitude = 0.5 * 32767.0;
  // The ideal sine's own largest step from one frame to the next.
  const double ownStep = 2.0 * amplitude * std::sin(3.14159265358979 * HZ / RATE);
  for (bool bStream : {false, true}) {
    AudioMixer mixer{RATE};
    AudioHandle channel = 0;
    if (bStream) {
      channel = mixer.streamCreate(sine.data(), static_cast<int>(sine.size()), AUDIO_SAMPLE_LOOP);
    } else {
      AudioHandle sample = mixer.sampleLoad(sine.data(), static_cast<int>(sine.size()), 1, AUDIO_SAMPLE_LOOP);
      channel = mixer.sampleGetChannel(sample);
    }
    ASSERT_NE(0u, channel);
    ASSERT_TRUE(mixer.channelPlay(channel, true));
    std::vector<std::int16_t> out;
    for (int part = 0; part < 7; ++part) {  // three loop points, in render calls of odd sizes
      std::vector<std::int16_t> more = renderFrames(mixer, length / 2 + 3);
      out.insert(out.end(), more.begin(), more.end());
    }
    // Past each loop point the output is the decoded sine from its start again, frame for frame:
    // nothing left out, nothing doubled, nothing added at the seam.
    int mismatches = 0;
    for (std::size_t f = static_cast<std::size_t>(length); f < out.size() / 2; ++f)
      if (out[2 * f] != out[2 * (f % static_cast<std::size_t>(length))]) ++mismatches;
    EXPECT_EQ(0, mismatches) << bStream;
    // No click: no step beyond the sine's own largest one, give or take the codec's error.
    EXPECT_LE(largestStep(out, 0), ownStep * 1.15) << bStream;
    double worst = 0.0;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
      const double ideal = amplitude * std::sin(2.0 * 3.14159265358979 * HZ * static_cast<double>(f) / RATE);
      worst = std::max(worst, std::abs(out[2 * f] - ideal));
    }
    EXPECT_LT(worst, ownStep * 0.5) << bStream;
  }
}

TEST(AudioMixerLoad, TheCpuFigureGrowsWithTheVoicesAndIsZeroWhilePaused) {
  constexpr int OUTPUT = 44100;
  const std::vector<std::uint8_t> tone = VorbisEncoder::encodeTone(22050, 1, 22050);
  AudioMixer mixer{OUTPUT};
  AudioHandle sample = mixer.sampleLoad(tone.data(), static_cast<int>(tone.size()), 32, AUDIO_SAMPLE_LOOP);
  ASSERT_NE(0u, sample);
  std::vector<std::int16_t> out(2 * 1024);
  // The lowest figure of three seconds of output, so that a preempted second does not count.
  auto lowestLoad = [&] {
    double lowest = 1e9;
    for (int second = 0; second < 3; ++second) {
      for (int rendered = 0; rendered < OUTPUT; rendered += 1024) mixer.render(out.data(), 1024);
      lowest = std::min(lowest, mixer.getCpuLoad());
    }
    return lowest;
  };
  auto addVoices = [&](int count) {
    for (int i = 0; i < count; ++i) {
      AudioHandle voice = mixer.sampleGetChannel(sample);
      mixer.channelSetAttribute(voice, AUDIO_ATTRIB_PAN, -1.0f + i / 16.0f);
      mixer.channelSetAttribute(voice, AUDIO_ATTRIB_FREQ, 20000.0f + 100.0f * i);
      mixer.channelPlay(voice, true);
    }
  };
  EXPECT_EQ(0.0, mixer.getCpuLoad()) << "nothing rendered yet";
  addVoices(1);
  const double one = lowestLoad();
  addVoices(31);
  const double all = lowestLoad();
  EXPECT_GT(one, 0.0);
  EXPECT_GT(all, one);

  mixer.setPaused(true);
  EXPECT_EQ(0.0, mixer.getCpuLoad());
  for (int rendered = 0; rendered < 2 * OUTPUT; rendered += 1024) mixer.render(out.data(), 1024);
  EXPECT_EQ(0.0, mixer.getCpuLoad());
  mixer.setPaused(false);
  EXPECT_EQ(0.0, mixer.getCpuLoad()) << "measured afresh";
}

}  // namespace
