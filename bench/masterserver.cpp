// The master server's heartbeat handling with 4,096 registered games: reading the datagram,
// refreshing the entry, looking for a partner and writing the answers. The goal is 100,000
// heartbeats a second on one core.
//
// "Hosts": every game hosts a full public game and the heartbeats come from each in turn: each one
// is an update of its entry.
// "WaiterScan": 4,095 games host full public games and one waits; every heartbeat is the waiter's,
// which looks at every host and finds none with room: the most a heartbeat can cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "career/MasterServerCodec.h"
#include "core/Packet.h"
#include "master/MasterServer.h"
#include "platform/Clock.h"

namespace {

constexpr int GAMES = 4096;

enum class Mix { HOSTS, WAITER_SCAN };

std::vector<std::uint8_t> heartbeatBytes(int i, Mix mix) {
  MasterServerCodec::Heartbeat heartbeat;
  heartbeat.gameName = MasterServer::ACCEPTED_GAME;
  heartbeat.version = 3.85;
  heartbeat.maxPlayers = 4;
  const bool bHost = mix == Mix::HOSTS || i != GAMES - 1;
  heartbeat.bServer = bHost;
  heartbeat.players = bHost ? 4 : 0;
  // A spiral over the sphere.
  const double z = 1.0 - 2.0 * (i + 0.5) / GAMES;
  const double angle = i * 2.399963;
  const double r = std::sqrt(1.0 - z * z);
  heartbeat.location =
      Vector3f(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), static_cast<float>(z));
  heartbeat.searchRange = 2;
  Packet packet(PACKET_FILTER_1, 512);
  MasterServerCodec::writeHeartbeat(packet, heartbeat);
  return std::vector<std::uint8_t>(packet.getData(), packet.getData() + packet.getLength());
}

void handleHeartbeats(benchmark::State& state, Mix mix) {
  FakeClock clock;
  MasterServer::Settings settings;
  settings.interval = 1.0e6;  // nothing expires and no pair is matched twice while it runs
  settings.datagramsPerSecond = 1.0e9;
  MasterServer server(clock, settings, nullptr, 1);
  std::vector<std::vector<std::uint8_t>> datagrams;
  std::vector<NetAddress> sources;
  for (int i = 0; i < GAMES; ++i) {
    datagrams.push_back(heartbeatBytes(i, mix));
    sources.emplace_back(0x0a000000u + static_cast<std::uint32_t>(i), static_cast<std::uint16_t>(40000 + i % 1000));
  }
  std::vector<MasterServer::Outgoing> out;
  for (int i = 0; i < GAMES; ++i) server.handleDatagram(sources[i], datagrams[i].data(), datagrams[i].size(), out);
  if (server.getGameCount() != GAMES) state.SkipWithError("not every game registered");

  int next = mix == Mix::HOSTS ? 0 : GAMES - 1;
  for (auto _ : state) {
    out.clear();
    clock.advanceNanoseconds(1000);
    server.handleDatagram(sources[next], datagrams[next].data(), datagrams[next].size(), out);
    benchmark::DoNotOptimize(out.data());
    if (mix == Mix::HOSTS) next = (next + 1) % GAMES;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["heartbeats_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_HeartbeatsHosts(benchmark::State& state) { handleHeartbeats(state, Mix::HOSTS); }
void BM_HeartbeatsWaiterScan(benchmark::State& state) { handleHeartbeats(state, Mix::WAITER_SCAN); }

BENCHMARK(BM_HeartbeatsHosts);
BENCHMARK(BM_HeartbeatsWaiterScan);

}  // namespace
