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
    Xaf& engine = bench.start();
    device = bench.recordingDevice();
    device->BeginScene();
    engine.timer->previousFrameStart = 0.0;
    engine.timer->frameStart = 1.0 / 60.0;

    addTexture(u"explosion", 4, 32);
    addTexture(u"flareBig", 1, 64);
    addTexture(u"spark", 2, 32);
  }
  ~Fixture() {
    textures.clear();
  }

  // A texture of count square skins, registered with its skins as "<name>:<index>".
  void addTexture(const UString& name, int count, int side) {
    auto texture = std::make_unique<Texture>(side * count, side, 0);
    texture->skins.clear();
    for (int i = 0; i < count; ++i) {
      auto quad = std::make_unique<Quad>();
      quad->pTexture = texture.get();
      quad->setSourceRect(Rect{i * side, 0, side, (i + 1) * side});
      texture->skins.push_back(std::move(quad));
    }
    bench.engine->pResourceManager->addResource(texture.get(), name);
    for (int i = 0; i < count; ++i)
      bench.engine->pResourceManager->addResource(texture->skins[i].get(), name + u":" + fromUtf8(std::to_string(i)));
    textures.push_back(std::move(texture));
  }

  BenchEngine bench{"particles"};
  platform::RecordingGraphicsDevice* device = nullptr;
  std::vector<std::unique_ptr<Texture>> textures;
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
