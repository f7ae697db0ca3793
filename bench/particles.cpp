// 2,000 live particles ticked and rendered once per frame inside a context, on the headless engine
// (the recording graphics device, whose records are cleared between frames outside the timing).
// Goal: under 1 µs per particle and frame.
//
// Sprite particles come from 100 explosion bursts of 20, sparks from 100 flare bursts of 20 (with
// their 100 flares); their rates are so low that none of them dies while the benchmark runs.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceManager.h"
#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "platform/RecordingGraphicsDevice.h"
#include "render/Context.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafTimer.h"

namespace {

constexpr int kBursts = 100;
constexpr int kPerBurst = 20;
constexpr int kParticles = kBursts * kPerBurst;
constexpr double kSlowRate = 1e-4;  // a life of almost three hours

struct Fixture {
  Fixture() {
    device = bench.startInFrame();
    bench.addTexture(u"explosion", 4, 32, 32);
    bench.addTexture(u"flareBig", 1, 64, 64);
    bench.addTexture(u"spark", 2, 32, 32);
  }
  BenchEngine bench{"particles"};
  platform::RecordingGraphicsDevice* device = nullptr;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

// Frames of a context holding kBursts bursts made by makeBurst(i): ticked, and rendered unless
// bTickOnly (which separates the effects' own work from the device's).
void runFrames(benchmark::State& state, const std::function<XafBase*(int)>& makeBurst, bool bTickOnly = false) {
  Fixture& f = fixture();
  Context context;
  for (int i = 0; i < kBursts; ++i) context.addChild(makeBurst(i));
  for (auto _ : state) {
    context.tick(0.0, 0.0);
    if (!bTickOnly) context.render();
    state.PauseTiming();
    f.device->clearRecords();
    state.ResumeTiming();
  }
  if (context.countChildren() != kBursts) state.SkipWithError("a burst ended during the benchmark");
  state.SetItemsProcessed(state.iterations() * kParticles);
}

XafBase* explosionAt(int i) {
  const float x = static_cast<float>(i % 10) * 70.0f - 350.0f, y = static_cast<float>(i / 10) * 45.0f - 200.0f;
  return new ExplosionBurst(kPerBurst, x, y, 0.0f, 20.0f, 60.0f, 0.0f, 6.2831855f, 0.5f, 1.5f, UColor(0xffff8000u),
                            kSlowRate, 2 * kSlowRate);
}

void BM_SpriteParticles(benchmark::State& state) { runFrames(state, explosionAt); }
BENCHMARK(BM_SpriteParticles)->Unit(benchmark::kMicrosecond);

void BM_SpriteParticlesTickOnly(benchmark::State& state) { runFrames(state, explosionAt, true); }
BENCHMARK(BM_SpriteParticlesTickOnly)->Unit(benchmark::kMicrosecond);

void BM_FlareBurstSparks(benchmark::State& state) {
  runFrames(state, [](int i) {
    const float x = static_cast<float>(i % 10) * 70.0f - 350.0f, y = static_cast<float>(i / 10) * 45.0f - 200.0f;
    return new FlareBurst(kPerBurst, x, y, 0.0f, 40.0f, 80.0f, 0.0f, 6.2831855f, UColor(0), 1.5f, kSlowRate);
  });
}
BENCHMARK(BM_FlareBurstSparks)->Unit(benchmark::kMicrosecond);

}  // namespace
