// Whole waves played in one process by the game's server role and four client roles over the
// in-memory link, on the program's own assets (read from the built archives beside the benchmark,
// as the loading screen reads them), each built through the wave plan as the build-wave state
// builds it. Each client's ship flies under the lowest enemy in play and holds fire; the server
// tops up the lives of a player about to run out, so that the wave ends by kills.
//
// BM_ClassicWaveFourClients: wave 1, the first classic grid of planet 1, ticked only.
// BM_UfoBossWaveFourClients: the heaviest wave, a UFO boss (the argument: its wave) with all four
// ships at full power (the server gives back what a death takes), the server and the first client
// also drawing every frame on the recording graphics device.
// BM_HeavyWaveFourClients: the waves with the most shots against the most enemies, 118 and 102
// (the first argument), with all four ships at full power; the second argument 1 has the server
// and the first client draw every frame too. Three waves in a row on one loaded game: the first
// wave of a process pays for whatever is made on first use, so its longest frame is reported
// apart. Run one benchmark alone (--benchmark_filter) for a first wave that is the process's own.
//
// Reported over the whole wave, from the build to the last enemy:
//   server_ms_per_frame   thread CPU time of the server role's tick (and draw) per 1/60 s frame
//   client_ms_per_frame   the same for one client role (the first); the other three are not timed
//   together_ms_per_frame the two added: the goal is 1 ms at most for wave 1, 1.67 ms (a tenth of
//                         the frame) for the boss wave
//   together_worst_frame_ms  the longest single frame of the two: the goal is 3 times the mean at
//                         most (sounds are decoded on the audio worker before their first play)
//   first_build_ms, later_build_ms  the wave's making: the server's build of it plus the longest
//                         frame of the second after, in the benchmark's first wave and the most
//                         of the waves after it (what is made on first use lands in the first)
//   server_worst_frame_ms, client_worst_frame_ms  the longest single frame of each
//   first_wave_worst_frame_ms, later_waves_worst_frame_ms  the longest frame of the two together
//                         in the benchmark's first wave and in the waves after it: the goal is
//                         4 ms at most for either
//   shot_grid_builds_per_frame  how often the server built the grid its shots test the enemies'
//                         circles through (once a frame when nothing but the enemies' own moves
//                         changes their circles)
//   bytes_per_second_to_client  what the first client received per second of game time, with 28
//                         bytes of IP and UDP header per datagram: the goal is 4 KB/s at most for
//                         wave 1, 8 KB/s for the boss wave

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "career/GameClient.h"
#include "career/GameServer.h"
#include "core/ChildIterator.h"
#include "core/ServerSideScope.h"
#include "core/TextFormat.h"
#include "effects/EffectsFiller.h"
#include "enemy/Enemy.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "frontend/Loader.h"
#include "generated/TextKey.h"
#include "net/NetConnection.h"
#include "net/RPC.h"
#include "net/XafNetwork.h"
#include "platform/RecordingGraphicsDevice.h"
#include "platform/ScriptedInputSystem.h"
#include "player/Collectible.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "render/ContextManager.h"
#include "render/GameGlobal.h"
#include "runtime/GameConfiguration.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafInput.h"
#include "session/GameController.h"
#include "session/MyRootObject.h"
#include "session/PlayerInfo.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int CLIENTS = 4;
// Two minutes of play: a wave that has not ended by then is broken.
constexpr int FRAME_LIMIT = 120 * 60;
// The height the ships fly at, and how far apart the four line up under their target.
constexpr float SHIP_Y = -150.0f;
constexpr float SHIP_SPACING = 24.0f;
// A player below this many lives is given LIVES again.
constexpr std::int32_t LIVES_LOW = 3;
constexpr std::int32_t LIVES = 5;
constexpr char16_t GAME_NAME[] = u"QX7 bench";
constexpr double VERSION = 3.85;

// Server and clients: builds the wave that is set as the build-wave state does, with every
// machine's controller current: "Wave %d", then a wave group that the wave plan fills and that
// releases what it holds after 3 s, in the enemy layer.
class BuildClassicWaveRpc : public RPC {
  XAF_DECLARE_CLASS(BuildClassicWaveRpc)

 public:
  explicit BuildClassicWaveRpc(GameController* target = nullptr) : RPC(true, true, false, target) {}
  const RuntimeClass* getTargetClass() const override { return &GameController::staticClass(); }
  void execute() override {
    auto& gc = *static_cast<GameController*>(target);
    gc.waveStats.reset();
    gc.setMessage(GameControllerInterface::MESSENGER_TITLE, 0, 3.0,
                  formatString(xaf->pLanguage->getText(WAVEX), gc.wave));
    auto* waveGroup = new GroupDelay;
    THEROLE->registerObject(waveGroup, 0);
    waveGroup->construct(3.0, 0.001, 0.001);
    waveGroup->rpcPostReplicate();
    waveGroup->rpcPostConstruct();
    gc.runWavePlan(*waveGroup);
    gc.enemyLayer->rpcAddChild(waveGroup);
  }
};
XAF_REGISTER_GAME_CLASS(BuildClassicWaveRpc, RPC, 0x7e57b101)

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a connection has received so far, headers included.
std::int64_t bytesReceived(NetConnection& connection) {
  const TrafficStats& current = connection.getCurrentStats();  // first: it may close a bucket
  return static_cast<std::int64_t>(connection.totals.bytesIn) + current.bytesIn;
}

// The enemies in play under the object, at any depth of formations (waiting ones are outside the
// tree, the invulnerable ones cannot be shot, and those without health, a UFO boss's arms, only
// soak up shots).
void enemiesUnder(XafBase* object, std::vector<const Enemy*>& found) {
  for (ChildIterator it(object, 0); !it.bDone; it.next()) {
    auto* child = static_cast<XafBase*>(it.current);
    if (auto* enemy = dynamic_cast<const Enemy*>(child);
        enemy && enemy->bCountsAsEnemy && !enemy->bInvulnerable && enemy->health > 0)
      found.push_back(enemy);
    enemiesUnder(child, found);
  }
}

bool waveOver(NetRole& role) {
  auto* root = dynamic_cast<MyRootObject*>(role.root);
  const GameController* gc = root ? root->gameController : nullptr;
  return gc && !gc->enemyLayer->firstChild && gc->state != GameControllerInterface::STATE_WAVE_RUNNING;
}

// The engine with the game's globals and every asset the loading screen loads.
struct LoadedGame {
  LoadedGame() : previousEffects(GameEffectsSeam::fill(&effects)) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    bench.start([this] {
      auto made = std::make_unique<platform::ScriptedInputSystem>();
      input = made.get();
      return made;
    });
    Xaf& engine = *bench.engine;
    engine.singleLanguage = 0;  // English, without the language selection
    globals = std::make_unique<GameGlobal>();
    globals->initPreLoader();
    auto* loader = dynamic_cast<Loader*>(globals->contextManager->getTop());
    for (int turn = 0; loader && turn < 100 && !loader->bFinished; ++turn) {
      engine.frame(globals->contextManager);
      if (platform::RecordingGraphicsDevice* device = bench.recordingDevice()) device->clearRecords();
    }
    bLoaded = loader && loader->bFinished;
  }

  ~LoadedGame() {
    globals.reset();
    GameEffectsSeam::fill(previousEffects);
  }

  EffectsFiller effects;
  GameEffects* previousEffects;
  BenchEngine bench{"classic_wave"};
  platform::ScriptedInputSystem* input = nullptr;
  std::unique_ptr<GameGlobal> globals;
  bool bLoaded = false;
};

// A game server and four clients on one manual clock, every player in the game.
class WaveSession {
 public:
  explicit WaveSession(LoadedGame& game) : game(game), network(clock, XafNetworkSettings{true}) {
    network.setConsoleSink([](const UString&) {});
    network.setFrameStepSource([] { return FRAME; });
    server = std::make_unique<GameServer>(network, NetRole::GAME_LAN, CLIENTS, GAME_NAME, VERSION, u"Host");
    server->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    server->bOwnsConnection = true;
    server->start();
    for (int i = 0; i < CLIENTS; ++i) {
      const UString name = u"Pilot" + fromUtf8(std::to_string(i + 1));
      clients.push_back(std::make_unique<GameClient>(network, NetRole::GAME_LAN, GAME_NAME, VERSION, name));
      GameClient& client = *clients.back();
      client.connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
      client.bOwnsConnection = true;
      client.start(server->connection->address);
    }
  }

  // Frames until every machine has every player's record; false after ten seconds.
  bool joinAll() {
    for (int i = 0; i < 600; ++i) {
      if (everyoneJoined()) return true;
      frame();
    }
    return false;
  }

  // The wave's messages go out as the wave plan sends them: the wave, its build, its state.
  void buildWave(std::int32_t wave) {
    const double start = threadSeconds();
    buildFramesLeft = 60;
    buildFrameSeconds = 0.0;
    NetRole::CurrentScope scope(server.get());
    if (ServerSideScope side; side.runs()) {
      GameController* gc = controller(*server);
      // A new game opens with its story and runs the controller's own states: the story is closed
      // and the controller parked, so that only the wave set here is built.
      if (gc->state == GameController::STATE_NEW_GAME) dynamic_cast<MyRootObject*>(server->root)->closeContextOverlay();
      gc->rpcSetState(0, 0.0);
      gc->setWave(wave);
      BuildClassicWaveRpc(gc).send();
      gc->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0);
    }
    buildSeconds = threadSeconds() - start;
  }

  // Every ship's weapon at the given level.
  void installWeapons(std::int32_t type, std::int32_t level) {
    NetRole::CurrentScope scope(server.get());
    ServerSideScope side;
    if (!side.runs()) return;
    auto* root = dynamic_cast<MyRootObject*>(server->root);
    for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next)
      if (auto* ship = dynamic_cast<PlayerObject*>(static_cast<PlayerInfo*>(link)->ship.get()))
        ship->installWeapon(type, level);
  }

  // One frame of play: the pilots steer and hold fire, the server keeps the players alive, then
  // every role ticks, the server and the first client timed.
  void playFrame() {
    for (std::size_t i = 0; i < clients.size(); ++i) steer(*clients[i], static_cast<float>(i) - 1.5f);
    game.input->keys[game.globals->gameConfiguration->keyFire[0]] = 0x80;
    keepPlayersAlive();
    frame();
  }

  bool waveEnded() {
    if (!waveOver(*server)) return false;
    for (auto& client : clients)
      if (!waveOver(*client)) return false;
    return true;
  }

  static GameController* controller(NetRole& role) {
    auto* root = dynamic_cast<MyRootObject*>(role.root);
    return root ? root->gameController : nullptr;
  }

  LoadedGame& game;
  ManualNetClock clock{100.0};
  XafNetwork network;
  std::unique_ptr<GameServer> server;
  std::vector<std::unique_ptr<GameClient>> clients;
  double serverSeconds = 0.0;      // thread CPU time of the server's ticks
  double clientSeconds = 0.0;      // and of the first client's
  double worstFrameSeconds = 0.0;  // the longest frame of the two together
  double buildSeconds = 0.0;       // the server's build of the wave
  double buildFrameSeconds = 0.0;  // and the longest of the 60 frames after it
  int buildFramesLeft = 0;
  double worstServerSeconds = 0.0;
  double worstClientSeconds = 0.0;
  int livesGiven = 0;
  // Set: the server raises every ship's weapon back to this level whenever it falls below it.
  std::int32_t keptWeaponLevel = -1;
  int weaponsRaised = 0;
  // The server and the first client draw every frame on the recording device, inside their timing.
  bool bDraw = false;
  std::int64_t drawCalls = 0;  // what the two submitted

 private:
  void frame() {
    Xaf& engine = *game.bench.engine;
    engine.frameNumber += 1;
    engine.pXafInput->poll();
    clock.advance(FRAME);
    const double time = clock.getTime();
    const double start = threadSeconds();
    platform::RecordingGraphicsDevice* device = bDraw ? game.bench.recordingDevice() : nullptr;
    if (device) device->BeginScene();
    server->tick(time, FRAME);
    if (device) server->render();
    const double serverDone = threadSeconds();
    clients.front()->tick(time, FRAME);
    if (device) clients.front()->render();
    const double clientDone = threadSeconds();
    if (device) {
      device->EndScene();
      drawCalls += static_cast<std::int64_t>(device->draws().size());
      device->clearRecords();
    }
    serverSeconds += serverDone - start;
    clientSeconds += clientDone - serverDone;
    worstFrameSeconds = std::max(worstFrameSeconds, clientDone - start);
    if (buildFramesLeft > 0) {
      buildFrameSeconds = std::max(buildFrameSeconds, clientDone - start);
      --buildFramesLeft;
    }
    worstServerSeconds = std::max(worstServerSeconds, serverDone - start);
    worstClientSeconds = std::max(worstClientSeconds, clientDone - serverDone);
    for (std::size_t i = 1; i < clients.size(); ++i) clients[i]->tick(time, FRAME);
  }

  bool everyoneJoined() {
    std::vector<NetRole*> machines = {server.get()};
    for (auto& client : clients) {
      if (client->nodes.empty()) return false;
      machines.push_back(client.get());
    }
    for (NetRole* machine : machines) {
      auto* root = dynamic_cast<MyRootObject*>(machine->root);
      if (!root || !root->gameController) return false;
      for (auto& client : clients)
        if (!root->findPlayerInfoByHostID(static_cast<std::int32_t>(client->hostUID))) return false;
    }
    return true;
  }

  // The client's own ship goes under the lowest chicken in play above it, side by side with the
  // others (slot -1.5 to 1.5); it stays where it is while none is.
  void steer(GameClient& owner, float slot) {
    auto* root = dynamic_cast<MyRootObject*>(owner.root);
    PlayerInfo* record = root ? root->findPlayerInfoByHostID(static_cast<std::int32_t>(owner.hostUID)) : nullptr;
    GameController* gc = controller(owner);
    if (!record || !gc) return;
    std::vector<const Enemy*> enemies;
    enemiesUnder(gc->enemyLayer, enemies);
    bool bFound = false;
    Vector3f goal;
    for (const Enemy* enemy : enemies) {
      const Vector3f at = enemy->xform.transformCoord(Vector3f());
      if (at.y < SHIP_Y + 60.0f || at.x < gc->playArea.left || at.x > gc->playArea.right) continue;
      if (!bFound || at.y < goal.y) goal = at, bFound = true;
    }
    record->bPointerSteering = false;
    if (bFound) record->localTarget = Vector3f(goal.x + slot * SHIP_SPACING, SHIP_Y, 0.0f);
  }

  void keepPlayersAlive() {
    NetRole::CurrentScope scope(server.get());
    ServerSideScope side;
    if (!side.runs()) return;
    auto* root = dynamic_cast<MyRootObject*>(server->root);
    for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next) {
      auto* record = static_cast<PlayerInfo*>(link);
      if (record->bDeleted || record->bOut || record->lives >= LIVES_LOW) continue;
      record->setLives(LIVES);
      livesGiven += 1;
    }
    if (keptWeaponLevel < 0) return;
    // A ship that lost power (a death takes some) gets it back before the next frame.
    for (BasicLink* link = root->playerInfoList->firstChild; link; link = link->next) {
      auto* ship = dynamic_cast<PlayerObject*>(static_cast<PlayerInfo*>(link)->ship.get());
      if (ship && ship->weapon && ship->weapon->powerLevel < keptWeaponLevel) {
        ship->installWeapon(ship->weapon->weaponType, keptWeaponLevel);
        weaponsRaised += 1;
      }
    }
  }
};

// A wave's run with four clients, built through the plan: the counters above, or an error.
struct WaveBench {
  std::int32_t wave = 1;
  std::int32_t weaponLevel = -1;  // every ship's level of the default weapon; -1: as it starts
  bool bDraw = false;
  int frameLimit = FRAME_LIMIT;
  std::int32_t kills = -1;  // the kills the wave must end with; -1: any
};

void runWaveBench(benchmark::State& state, const WaveBench& setup) {
  LoadedGame game;  // loading is left out of the timing
  if (!game.bLoaded) {
    state.SkipWithError("the built archives beside the benchmark did not load");
    return;
  }
  double serverSeconds = 0.0, clientSeconds = 0.0, gameSeconds = 0.0, worstFrameSeconds = 0.0;
  double firstBuildSeconds = -1.0, laterBuildSeconds = 0.0;
  double worstServerSeconds = 0.0, worstClientSeconds = 0.0, firstWaveWorstSeconds = -1.0, laterWorstSeconds = 0.0;
  std::int64_t bytes = 0, frames = 0, livesGiven = 0, weaponsRaised = 0, shotsFired = 0, livesLost = 0, drawCalls = 0;
  std::uint64_t gridBuilds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<WaveSession>(game);
    if (!session->joinAll()) {
      state.SkipWithError("the four clients did not join");
      return;
    }
    if (setup.weaponLevel >= 0) {
      session->installWeapons(WEAPON_DEFAULT, setup.weaponLevel);
      session->keptWeaponLevel = setup.weaponLevel;
    }
    session->bDraw = setup.bDraw;
    session->serverSeconds = session->clientSeconds = session->worstFrameSeconds = 0.0;
    session->worstServerSeconds = session->worstClientSeconds = 0.0;
    const std::int64_t bytesBefore = bytesReceived(*session->clients.front()->connection);
    session->buildWave(setup.wave);
    state.ResumeTiming();
    int played = 0;
    while (played < setup.frameLimit && !session->waveEnded()) {
      session->playFrame();
      played += 1;
    }
    state.PauseTiming();
    if (!session->waveEnded()) {
      state.SkipWithError("the wave did not end");
      return;
    }
    const GameController* serverGc = WaveSession::controller(*session->server);
    if (setup.kills >= 0 && serverGc->waveStats.enemiesKilled != setup.kills) {
      state.SkipWithError("the wave ended without its kills");
      return;
    }
    for (auto& client : session->clients)
      if (WaveSession::controller(*client)->waveStats.enemiesKilled != serverGc->waveStats.enemiesKilled) {
        state.SkipWithError("a client counted other kills than the server");
        return;
      }
    bytes += bytesReceived(*session->clients.front()->connection) - bytesBefore;
    serverSeconds += session->serverSeconds;
    clientSeconds += session->clientSeconds;
    worstFrameSeconds = std::max(worstFrameSeconds, session->worstFrameSeconds);
    const double buildSeconds = session->buildSeconds + session->buildFrameSeconds;
    if (firstBuildSeconds < 0.0)
      firstBuildSeconds = buildSeconds;
    else
      laterBuildSeconds = std::max(laterBuildSeconds, buildSeconds);
    worstServerSeconds = std::max(worstServerSeconds, session->worstServerSeconds);
    worstClientSeconds = std::max(worstClientSeconds, session->worstClientSeconds);
    if (firstWaveWorstSeconds < 0.0)
      firstWaveWorstSeconds = session->worstFrameSeconds;
    else
      laterWorstSeconds = std::max(laterWorstSeconds, session->worstFrameSeconds);
    frames += played;
    gameSeconds += played * FRAME;
    livesGiven += session->livesGiven;
    weaponsRaised += session->weaponsRaised;
    shotsFired += serverGc->waveStats.shotsFired;
    livesLost += serverGc->waveStats.livesLost;
    drawCalls += session->drawCalls;
    gridBuilds += serverGc->enemyCircleGrid.builds;
    session.reset();
    state.ResumeTiming();
  }
  const double perFrame = 1000.0 / static_cast<double>(frames);
  state.counters["server_ms_per_frame"] = serverSeconds * perFrame;
  state.counters["client_ms_per_frame"] = clientSeconds * perFrame;
  state.counters["together_ms_per_frame"] = (serverSeconds + clientSeconds) * perFrame;
  state.counters["together_worst_frame_ms"] = worstFrameSeconds * 1000.0;
  state.counters["first_build_ms"] = firstBuildSeconds * 1000.0;
  state.counters["later_build_ms"] = laterBuildSeconds * 1000.0;
  state.counters["server_worst_frame_ms"] = worstServerSeconds * 1000.0;
  state.counters["client_worst_frame_ms"] = worstClientSeconds * 1000.0;
  state.counters["first_wave_worst_frame_ms"] = firstWaveWorstSeconds * 1000.0;
  if (state.iterations() > 1) state.counters["later_waves_worst_frame_ms"] = laterWorstSeconds * 1000.0;
  state.counters["bytes_per_second_to_client"] = static_cast<double>(bytes) / gameSeconds;
  const auto perWave = [&](std::int64_t count) {
    return static_cast<double>(count) / static_cast<double>(state.iterations());
  };
  state.counters["frames_per_wave"] = perWave(frames);
  state.counters["shots_per_wave"] = perWave(shotsFired);
  state.counters["lives_lost_per_wave"] = perWave(livesLost);
  state.counters["lives_given_per_wave"] = perWave(livesGiven);
  if (setup.weaponLevel >= 0) state.counters["weapons_raised_per_wave"] = perWave(weaponsRaised);
  state.counters["shot_grid_builds_per_frame"] = static_cast<double>(gridBuilds) / static_cast<double>(frames);
  if (setup.bDraw) state.counters["draws_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(frames);
}

void BM_ClassicWaveFourClients(benchmark::State& state) {
  WaveBench setup;
  setup.kills = 24;
  runWaveBench(state, setup);
}
// Each iteration is a whole wave with four clients: a few are enough.
BENCHMARK(BM_ClassicWaveFourClients)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UfoBossWaveFourClients(benchmark::State& state) {
  WaveBench setup;
  setup.wave = static_cast<std::int32_t>(state.range(0));
  setup.weaponLevel = Collectible::MAX_POWER_LEVEL;
  setup.bDraw = true;
  setup.frameLimit = 2 * FRAME_LIMIT;
  runWaveBench(state, setup);
}
// The four UFO bosses; the last, with the most arms, is the heaviest.
BENCHMARK(BM_UfoBossWaveFourClients)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(40)->Arg(70)->Arg(100)->Iterations(1);

void BM_HeavyWaveFourClients(benchmark::State& state) {
  WaveBench setup;
  setup.wave = static_cast<std::int32_t>(state.range(0));
  setup.weaponLevel = Collectible::MAX_POWER_LEVEL;
  setup.bDraw = state.range(1) != 0;
  setup.frameLimit = 2 * FRAME_LIMIT;
  runWaveBench(state, setup);
}
BENCHMARK(BM_HeavyWaveFourClients)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"wave", "draw"})
    ->Args({118, 0})
    ->Args({102, 0})
    ->Args({118, 1})
    ->Args({102, 1})
    ->Iterations(3);

}  // namespace
