// The tick pass over a tree of engine objects: the state machine of every object and the walk over
// every child list. Reported per object ticked.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/CoreServices.h"
#include "core/ObjectList.h"
#include "core/XafBase.h"

namespace {

// Builds a tree of the given fan-out per level below one root; returns the number of objects.
int buildTree(XafBase* parent, const int* fanOut, int levels) {
  if (levels == 0) return 0;
  int count = 0;
  for (int i = 0; i < fanOut[0]; ++i) {
    auto* child = new XafBase;
    parent->addChild(child);
    count += 1 + buildTree(child, fanOut + 1, levels - 1);
  }
  return count;
}

void tickTree(benchmark::State& state, std::initializer_list<int> shape) {
  ObjectList objects;
  coreServices().objectList = &objects;
  XafBase root;
  const int count = 1 + buildTree(&root, shape.begin(), static_cast<int>(shape.size()));
  double time = 0.0;
  for (auto _ : state) {
    root.tick(time, 0.016);
    time += 0.016;
  }
  benchmark::DoNotOptimize(root.timeInState);
  state.counters["objects"] = count;
  state.counters["perObject"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  root.destroyChildren();
  coreServices().objectList = nullptr;
}

// 100 groups of 999 leaves: 100,000 objects and the root.
void BM_TickWideTree(benchmark::State& state) { tickTree(state, {100, 999}); }
// Ten children per object, five levels deep: 111,110 objects and the root.
void BM_TickDeepTree(benchmark::State& state) { tickTree(state, {10, 10, 10, 10, 10}); }

// The machine is shared: the fastest of the repetitions is the figure of the code itself.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(BM_TickWideTree)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_TickDeepTree)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace
