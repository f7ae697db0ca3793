// The loader's asset and font steps (every step but the last, which builds the first screens) over
// the built archives with the default settings, against reading and inflating every archive entry
// those steps read: the sounds, streams and textures with their skin records, the font pages and
// the code-point table. The goal: the steps cost at most 1.2 times the reading.
//
// With the default settings textures read their images on first use, not in their steps, and
// sounds and streams only check their files; a second measure adds every texture's first use.
// Each iteration starts a fresh engine and globals (not timed), as a program start does.
//
// The whole start of the game as the program makes it, but for the window: from the engine's
// construction to the first frame drawn (the loader's empty bar), and to the first frame of the
// first screen after the loader, each against reading and inflating the entries above. Nothing on
// the way may wait for the sounds to be decoded.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "BenchEngine.h"
#include "core/ByteBuffer.h"
#include "core/FileManager.h"
#include "core/SourceData.h"
#include "frontend/Loader.h"
#include "frontend/LoaderManifest.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "render/Global.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"

namespace {

std::vector<LoaderStep> assetAndFontSteps() {
  std::vector<LoaderStep> steps = LoaderManifest::steps();
  steps.pop_back();
  return steps;
}

// A started engine with the main archive mounted, as Global::initPreLoader leaves it, and a
// loader of the asset and font steps.
struct LoaderRun {
  LoaderRun() {
    Xaf& engine = bench.start();
    engine.pFileManager->bUseWad = true;
    globals = std::make_unique<Global>();
    globals->initPreLoader();
    loader = std::make_unique<Loader>(assetAndFontSteps());
  }
  ~LoaderRun() {
    loader.reset();
    globals.reset();
  }
  void runAll() {
    while (loader->currentStep < loader->stepCount) loader->loadStuff(false);
  }

  BenchEngine bench{"loader"};
  std::unique_ptr<Global> globals;
  std::unique_ptr<Loader> loader;
};

void BM_LoaderAssetAndFontSteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LoaderRun>();
    state.ResumeTiming();
    run->runAll();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoaderAssetAndFontSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps and then every texture's first use, which decodes its image and uploads it: textures
// read their image entries only then.
void BM_LoaderStepsAndFirstUseOfTheTextures(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LoaderRun>();
    state.ResumeTiming();
    run->runAll();
    for (BasicLink* child = run->globals->resourceHolder->firstChild; child; child = child->next)
      if (auto* texture = dynamic_cast<Texture*>(child)) texture->use();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoaderStepsAndFirstUseOfTheTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

// A program start without its window: the engine, the game's globals and their first frame; then
// frames until the loader has finished and the screen after it has drawn its first frame.
struct ProgramStart {
  ProgramStart() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Xaf& engine = bench.start();
    engine.singleLanguage = 0;  // English, without the language selection
    globals = std::make_unique<GameGlobal>();
    globals->initPreLoader();
    engine.frame(globals->contextManager);
  }
  // False when the loader did not finish within its turns.
  bool runToFirstScreen() {
    Xaf& engine = *bench.engine;
    auto* loader = dynamic_cast<Loader*>(globals->contextManager->getTop());
    for (int turn = 0; loader && !loader->bFinished; ++turn) {
      if (turn == 100) return false;
      engine.frame(globals->contextManager);
    }
    engine.frame(globals->contextManager);
    return true;
  }
  ~ProgramStart() { globals.reset(); }

  BenchEngine bench{"start"};
  std::unique_ptr<GameGlobal> globals;
};

void BM_LaunchToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto run = std::make_unique<ProgramStart>();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaunchToFirstScreen(benchmark::State& state) {
  for (auto _ : state) {
    auto run = std::make_unique<ProgramStart>();
    if (!run->runToFirstScreen()) {
      state.SkipWithError("the loader did not finish");
      return;
    }
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LaunchToFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadingTheEntriesTheStepsRead(benchmark::State& state) {
  // One run mounts every archive the steps use and shows which files they read.
  LoaderRun run;
  run.runAll();
  FileManager& files = *xaf->pFileManager;
  std::set<UString> names;
  for (const LoaderStep& step : assetAndFontSteps())
    if (step.kind != LoaderStep::Kind::ACTION) names.insert(step.path);
  for (BasicLink* child = run.globals->resourceHolder->firstChild; child; child = child->next) {
    if (auto* texture = dynamic_cast<Texture*>(child)) names.insert(texture->fileName);
    if (auto* data = dynamic_cast<SourceData*>(child)) names.insert(data->name);
  }
  for (const UString& name : std::set<UString>(names))
    if (files.existsInWad(name + u".ini.preload")) names.insert(name + u".ini.preload");
  state.counters["entries"] = static_cast<double>(names.size());

  for (auto _ : state) {
    std::int64_t bytes = 0;
    for (const UString& name : names) {
      ByteBuffer buffer;
      files.load(name, buffer);
      bytes += buffer.length();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadingTheEntriesTheStepsRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
