// One server tick of the player's shots: 200 default pellets flying up the lower half of the screen
// against the 300 enemy circles of a crowded wave in the upper half, none within reach, so every
// pellet moves, tests its visibility and walks the whole circle list (the hit test's longest path).
// Goal: under 0.3 ms per tick. Reported per tick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "core/MathUtils.h"
#include "net/NetConnection.h"
#include "net/Server.h"
#include "net/XafNetwork.h"
#include "player/BulletDefault.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameObject.h"
#include "player/SessionRoot.h"
#include "session/GameController.h"

namespace {

constexpr int SHOTS = 200;
constexpr int ENEMIES = 300;
constexpr double TICK = 1.0 / 60.0;

// The role's root as the shots see it: a game controller, of which the shots use the shot layer and
// the enemy circles.
class BenchRoot : public SessionRoot {
 public:
  XafBase* getPlayerList() const override { return nullptr; }
  GameControllerInterface* getGameController() const override { return session.get(); }
  std::int32_t countPlayers() const override { return 0; }
  PlayerRecord* findRandomPlayerInfo_local() override { return nullptr; }

  std::unique_ptr<GameController> session = std::make_unique<GameController>();
};

class BenchServer : public Server {
 public:
  explicit BenchServer(XafNetwork& network) : Server(network, GAME_LAN, 4, u"QX7 bench", 3.85, u"Host", TICK) {}
  RootObject* createRootObject() override { return new BenchRoot; }
};

struct Fixture {
  Fixture() : network(clock) {
    bench.start();
    bench.addTexture(u"bulletDefault", 2, 8, 16);
    network.setConsoleSink([](const UString&) {});
    network.setFrameStepSource([] { return TICK; });
    server = std::make_unique<BenchServer>(network);
    server->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    server->bOwnsConnection = true;
    server->start();
    session = static_cast<BenchRoot*>(server->root)->session.get();
    session->playerShotLayer = new XafBase;
    session->addChild(session->playerShotLayer);

    // 12 rows of 25 enemies of radius 16, 32 apart, from y = 40 up.
    for (int i = 0; i < ENEMIES; ++i) {
      auto enemy = std::make_unique<GameObject>();
      enemy->setPosition(static_cast<float>(-384 + (i % 25) * 32), static_cast<float>(40 + (i / 25) * 16), 0.0f);
      auto* circle = new CollisionCircle;
      circle->local_construct(enemy.get(), Vector3f(), 16.0f);
      enemy->attachments.addChild(circle);
      enemy->updateXform();
      enemy->addCirclesTo(session->enemyCircles);
      enemies.push_back(std::move(enemy));
    }
    // 10 rows of 20 pellets below them.
    for (int i = 0; i < SHOTS; ++i) {
      auto* shot = new BulletDefault;
      shot->owner.set(session);
      shot->setRotation(QUARTER_TURN);
      shot->rotation.z = QUARTER_TURN;
      session->playerShotLayer->addChild(shot);
      shots.push_back(shot);
    }
    placeShots();
  }
  ~Fixture() {
    session->enemyCircles.destroyChildren();
    enemies.clear();
  }

  // Every pellet back at its start with its first speed.
  void placeShots() {
    for (int i = 0; i < SHOTS; ++i) {
      shots[i]->speed = 128.0f;
      shots[i]->setPosition(static_cast<float>(-380 + (i % 20) * 40), static_cast<float>(-220 + (i / 20) * 16), 0.0f);
    }
  }

  // The server's tick of the shot layer, inside the game session's context.
  void tick() {
    NetRole::CurrentScope role(server.get());
    XafBase* saved = bench.engine->currentContext;
    bench.engine->currentContext = session;
    session->playerShotLayer->tick(time += TICK, TICK);
    bench.engine->currentContext = saved;
  }

  BenchEngine bench{"shots"};
  ManualNetClock clock{100.0};
  XafNetwork network;
  std::unique_ptr<BenchServer> server;
  GameControllerInterface* session = nullptr;
  std::vector<std::unique_ptr<GameObject>> enemies;
  std::vector<BulletDefault*> shots;  // owned by the shot layer
  double time = 0.0;
};

void serverShotTick(benchmark::State& state) {
  Fixture fixture;
  int ticks = 0;
  for (auto _ : state) {
    fixture.tick();
    // A pellet's 15 ticks take it 45 units up: still below the enemies and on screen.
    if (++ticks == 15) {
      state.PauseTiming();
      if (fixture.session->playerShotLayer->countChildren() != SHOTS) {
        state.SkipWithError("a pellet hit or left the screen");
        break;
      }
      fixture.placeShots();
      ticks = 0;
      state.ResumeTiming();
    }
  }
  if (fixture.session->playerShotLayer->countChildren() != SHOTS || fixture.session->waveStats.shotsImpacted != 0)
    state.SkipWithError("a pellet hit or left the screen");
  state.counters["shots"] = SHOTS;
  state.counters["circles"] = ENEMIES;
}

// The machine is shared: the fastest of the repetitions is the figure of the code itself.
double fastest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

BENCHMARK(serverShotTick)->Name("BM_ServerShotTick")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

}  // namespace
