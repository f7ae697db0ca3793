// One frame of the chain shots' strips and the ships' exhausts on the headless engine (the
// recording graphics device, whose records are cleared between frames outside the timing): 32
// lightning bolts and 32 plasma beams steered as their shots steer them (a new length and bend
// every frame, so every strip is laid out again), and 8 ship exhausts with their trails on High
// detail, all ticked and drawn. Goal: at most 2 % of a 60 Hz frame (333 µs).

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <cmath>
#include <vector>

#include "core/LocalRandom.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/LightningBolt.h"
#include "effects/PlasmaBeam.h"
#include "render/Context.h"
#include "runtime/XafTimer.h"

namespace {

constexpr int kBolts = 32;
constexpr int kPlasmaBeams = 32;
constexpr int kExhausts = 8;

struct Fixture {
  Fixture() {
    device = bench.startInFrame();
    bench.engine->pXafGraphics->bTextShadows = true;  // the High detail level: trails animate
    localRandomSeed() = 1;
    bench.addTexture(u"lightning", 1, 64, 32);
    bench.addTexture(u"plasmaSmooth", 1, 64, 32);
    bench.addTexture(u"plasmaNoise", 1, 64, 32);
    bench.addTexture(u"circleBlur", 5, 16, 16);
    bench.addTexture(u"exhaustSpaceship", 4, 32, 32);
  }

  BenchEngine bench{"beam_effects"};
  platform::RecordingGraphicsDevice* device = nullptr;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_StripsAndExhausts(benchmark::State& state) {
  Fixture& f = fixture();
  Context context;
  std::vector<BeamStrip*> strips;
  for (int i = 0; i < kBolts + kPlasmaBeams; ++i) {
    BeamStrip* strip = i < kBolts ? static_cast<BeamStrip*>(new LightningBolt()) : new PlasmaBeam();
    context.addChild(strip);
    strips.push_back(strip);
  }
  std::vector<ExhaustSpaceship*> exhausts;
  for (int i = 0; i < kExhausts; ++i) {
    auto* exhaust = new ExhaustSpaceship();
    exhaust->colorizeExhaust(i % 4);
    context.addChild(exhaust);
    exhausts.push_back(exhaust);
  }
  const double dt = 1.0 / 60.0;
  double time = 0.0;
  for (auto _ : state) {
    time += dt;
    for (std::size_t i = 0; i < strips.size(); ++i) {
      BeamStrip* strip = strips[i];
      const float wave = static_cast<float>(std::sin(time + static_cast<double>(i)));
      strip->setShape(300.0f + 40.0f * wave, 0.3f * wave, i % 2 == 0);
      strip->position = Vector3f(-300.0f + 9.0f * static_cast<float>(i), -200.0f, 0.0f);
      strip->rotation = Vector3f(0.0f, 0.0f, 1.2f + 0.1f * wave);
      strip->scale = Vector3f(1.0f, 1.0f + 0.5f * wave, 1.0f);
      strip->updateXform();
    }
    for (std::size_t i = 0; i < exhausts.size(); ++i) {
      ExhaustSpaceship* exhaust = exhausts[i];
      const float thrust = 1.0f + 0.5f * static_cast<float>(std::sin(time * 3.0 + static_cast<double>(i)));
      exhaust->position = Vector3f(-280.0f + 80.0f * static_cast<float>(i), 100.0f, 0.0f);
      exhaust->rotation = Vector3f(0.0f, 0.0f, 1.5707964f + 3.1415927f);
      exhaust->thrust = thrust;
      exhaust->nozzleWidth = 16.0f * (thrust > 1.0f ? thrust : 1.0f);
      exhaust->glowScaleX = thrust;
      exhaust->glowScaleY = exhaust->nozzleWidth / exhaust->pSkin->height;
      exhaust->trailLength = 60.0f * thrust;
    }
    context.tick(time, dt);
    context.render();
    state.PauseTiming();
    f.device->clearRecords();
    state.ResumeTiming();
  }
  state.counters["goal_us"] = 1e6 / 60.0 * 0.02;
}
BENCHMARK(BM_StripsAndExhausts)->Unit(benchmark::kMicrosecond);

}  // namespace
