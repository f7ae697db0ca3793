// 10,000 renderables on the headless engine (the recording graphics device): recomputing their
// transforms and bounds, and a render pass in which every one of them lies outside the camera's
// view and is culled. Goals: under 150 ns per updateXform and under 50 ns per culled render.
//
// The objects look like the game's sprites: a skin of their own size anchored at its centre, a
// position, a turn about z and a scale; a tenth of them also keep their inverse for pointer tests.

#include <benchmark/benchmark.h>

#include "BenchEngine.h"

#include <memory>
#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "platform/Clock.h"
#include "render/Context.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "runtime/Xaf.h"

namespace {

constexpr int kObjects = 10000;

struct Fixture {
  Fixture() {
    bench.start();
    context = std::make_unique<Context>();

    skin.width = 32.0f;
    skin.height = 24.0f;
    skin.setAnchor(5);
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      auto object = std::make_unique<Renderable>();
      object->bHasInvXform = i % 10 == 0;
      object->rotation.z = 0.001f * static_cast<float>(i);
      object->scale = Vector3f(1.5f, 1.5f, 1.0f);
      // Every one well outside the default camera's 800 × 480 view at depth 0.
      const Vector3f position(1000.0f + static_cast<float>(i % 100), -600.0f - static_cast<float>(i / 100), 0.0f);
      object->setPlacement(&skin, &position, nullptr, nullptr);
      objects.push_back(std::move(object));
    }
  }
  ~Fixture() {
    objects.clear();
    context.reset();
  }

  BenchEngine bench{"renderables"};
  std::unique_ptr<Context> context;
  Skin skin;
  std::vector<std::unique_ptr<Renderable>> objects;
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_UpdateXform(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (auto& object : f.objects) {
      object->position.x += 0.25f;
      object->updateXform();
    }
    benchmark::DoNotOptimize(f.objects.back()->boundsCentre);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UpdateXform)->Unit(benchmark::kMicrosecond);

void BM_RenderCulled(benchmark::State& state) {
  Fixture& f = fixture();
  f.bench.engine->currentContext = f.context.get();
  for (auto _ : state) {
    for (auto& object : f.objects) object->render();
    benchmark::DoNotOptimize(f.bench.engine->renderablesConsidered);
  }
  f.bench.engine->currentContext = nullptr;
  if (f.bench.engine->renderablesDrawn != 0) state.SkipWithError("an object outside the view was drawn");
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RenderCulled)->Unit(benchmark::kMicrosecond);

}  // namespace
