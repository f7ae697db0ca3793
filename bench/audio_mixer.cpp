// The mixer's load in a busy moment of the game: 32 voices, each resampled (a 22,050 Hz sample
// played at its own frequency), panned and with its volume, pan and frequency sliding, plus one
// looping stereo music stream, rendered at 44,100 Hz in the output's blocks of 1,024 frames. The
// goal: under 2 % of one core, that is, a second of output mixed in under 20 ms.
//
// "load_percent" is the share of the output's time that rendering took, measured around the
// calls; "mixer_cpu_percent" is the mixer's own figure (what the debug overlay shows).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/AudioMixer.h"
#include "platform/VorbisEncoder.h"

using namespace platform;

namespace {

constexpr int OUTPUT = 44100;
constexpr int BLOCK = 1024;
constexpr int VOICES = 32;

void BM_MixThirtyTwoVoicesAndAStream(benchmark::State& state) {
  const std::vector<std::uint8_t> effect = platform::VorbisEncoder::encodeTone(22050, 1, 22050, 660.0);
  const std::vector<std::uint8_t> music = platform::VorbisEncoder::encodeTone(44100, 2, 4 * 44100, 220.0);
  AudioMixer mixer{OUTPUT};
  const AudioHandle sample =
      mixer.sampleLoad(effect.data(), static_cast<int>(effect.size()), VOICES, AUDIO_SAMPLE_LOOP);
  const AudioHandle stream = mixer.streamCreate(music.data(), static_cast<int>(music.size()), AUDIO_SAMPLE_LOOP);
  if (sample == 0 || stream == 0) {
    state.SkipWithError("the sounds did not load");
    return;
  }
  std::vector<AudioHandle> voices;
  for (int i = 0; i < VOICES; ++i) {
    const AudioHandle voice = mixer.sampleGetChannel(sample);
    mixer.channelSetAttribute(voice, AUDIO_ATTRIB_VOL, 0.2f);
    mixer.channelSetAttribute(voice, AUDIO_ATTRIB_PAN, -1.0f + 2.0f * i / VOICES);
    mixer.channelSetAttribute(voice, AUDIO_ATTRIB_FREQ, 18000.0f + 300.0f * i);
    mixer.channelPlay(voice, true);
    voices.push_back(voice);
  }
  mixer.channelSetAttribute(stream, AUDIO_ATTRIB_VOL, 0.3f);
  mixer.channelPlay(stream, true);

  std::vector<std::int16_t> out(2 * BLOCK);
  std::int64_t frames = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    // Slides that never end within a second, started afresh every second of output.
    if (frames % OUTPUT < BLOCK) {
      for (int i = 0; i < VOICES; ++i) {
        const bool bUp = (frames / OUTPUT + i) % 2 == 0;
        mixer.channelSlideAttribute(voices[i], AUDIO_ATTRIB_VOL, bUp ? 0.3f : 0.1f, 2000);
        mixer.channelSlideAttribute(voices[i], AUDIO_ATTRIB_PAN, bUp ? 0.8f : -0.8f, 2000);
        mixer.channelSlideAttribute(voices[i], AUDIO_ATTRIB_FREQ, bUp ? 26000.0f : 16000.0f, 2000);
      }
    }
    const auto started = std::chrono::steady_clock::now();
    mixer.render(out.data(), BLOCK);
    spent += std::chrono::steady_clock::now() - started;
    frames += BLOCK;
    benchmark::DoNotOptimize(out.data());
  }
  const double outputSeconds = static_cast<double>(frames) / OUTPUT;
  state.counters["load_percent"] = 100.0 * std::chrono::duration<double>(spent).count() / outputSeconds;
  state.counters["mixer_cpu_percent"] = mixer.getCpuLoad();
  state.counters["playing"] = mixer.countPlaying();
}
BENCHMARK(BM_MixThirtyTwoVoicesAndAStream)->MinTime(2.0);

}  // namespace
