// 10,000 renderables on the headless engine (the recording graphics device): recomputing their
// transforms and bounds, and a render pass in which every one of them lies outside the camera's
// view and is culled. Goals: under 150 ns per updateXform and under 50 ns per culled render.
//
// The objects look like the game's sprites: a skin of their own size anchored at its centre, a
// position, a turn about z and a scale; a tenth of them also keep their inverse for pointer tests.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    char pattern[] = "/tmp/bench_renderables-XXXXXX";
    folder = ::mkdtemp(pattern);
    // The engine's log and user configuration go to the scratch folder.
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const UString staticPath = fromUtf8(folder + "/bench.cfg.static");
    std::ofstream(toUtf8(staticPath), std::ios::binary)
        << "[Language]\nsingleLanguage=-1\nlanguageMask=\n[Edition]\nbHoliday=No\n[Graphics]\nditherDepth=15\nhq2x=1\n";
    // Without a window the engine's graphics service runs on the recording device.
    engine = std::make_unique<Xaf>(XafSetup{nullptr, &clock, staticPath});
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
    engine.reset();
    std::filesystem::remove_all(folder);
  }

  std::string folder;
  FakeClock clock;
  std::unique_ptr<Xaf> engine;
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
  f.engine->currentContext = f.context.get();
  for (auto _ : state) {
    for (auto& object : f.objects) object->render();
    benchmark::DoNotOptimize(f.engine->renderablesConsidered);
  }
  f.engine->currentContext = nullptr;
  if (f.engine->renderablesDrawn != 0) state.SkipWithError("an object outside the view was drawn");
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RenderCulled)->Unit(benchmark::kMicrosecond);

}  // namespace
