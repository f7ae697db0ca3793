// The server's collision walk of a ship-sized circle against a wave's enemy circles: every node of
// the list visited, none hit (the walk's longest path). Reported per walk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

namespace {

// A ship with one circle of radius 12 that moved 3 units since the last frame, and count enemies
// of radius 16 spread over the upper screen, none within reach, each listed once.
void checkCollisions(benchmark::State& state) {
  BenchEngine bench("collisions");
  bench.start();
  const int count = static_cast<int>(state.range(0));
  XafBase enemyCircles;
  std::vector<std::unique_ptr<GameObject>> enemies;
  for (int i = 0; i < count; ++i) {
    auto enemy = std::make_unique<GameObject>();
    enemy->setPosition(static_cast<float>(-380 + (i % 25) * 32), static_cast<float>(-40 + (i / 25) * 14), 0.0f);
    auto* circle = new CollisionCircle;
    circle->local_construct(enemy.get(), Vector3f(), 16.0f);
    enemy->attachments.addChild(circle);
    enemy->updateXform();
    enemy->addCirclesTo(enemyCircles);
    enemies.push_back(std::move(enemy));
  }
  GameObject ship;
  ship.setPosition(0.0f, -200.0f, 0.0f);
  auto* own = new CollisionCircle;
  own->local_construct(&ship, Vector3f(), 12.0f);
  ship.attachments.addChild(own);
  ship.setPosition(3.0f, -200.0f, 0.0f);
  for (auto _ : state) {
    ship.checkCollisionsAgainst(enemyCircles);
    benchmark::ClobberMemory();
  }
  state.counters["circles"] = count;
  enemyCircles.destroyChildren();
  enemies.clear();
}

// The machine is shared: the fastest of the repetitions is the figure of the code itself.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(checkCollisions)
    ->Name("BM_CheckCollisions")
    ->Arg(500)
    ->Unit(benchmark::kNanosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace
