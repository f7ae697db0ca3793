// Replication of a world of 1,000 objects of which 200 change every network tick, from a server
// role to one client role over the in-memory localhost link, at 60 network ticks per second. Each
// change is one RPC that runs on the clients (a position as three 16-bit floats and a state).
//   BM_ServerNetworkTick        the server's side of one network tick: 200 RPCs queued, the world
//                               ticked, the packet fragmented and sent (the client's tick, which
//                               receives and acknowledges, is left out of the timing)
//   BM_ServerAndClientNetworkTick  the same with the client's tick: receive, execute 200 RPCs, ack
// Counters: bytes_per_second_to_client is what the server sends to the client per second of game
// time (60 ticks), with 28 bytes of IP and UDP header per datagram; payload_per_second leaves the
// headers out; datagrams_per_tick is the datagrams per network tick.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Packet.h"
#include "core/Vector3f.h"
#include "net/Client.h"
#include "net/NetConnection.h"
#include "net/RPC.h"
#include "net/RootObject.h"
#include "net/Server.h"
#include "net/XafNetwork.h"

namespace {

constexpr int OBJECTS = 1000;
constexpr int CHANGED = 200;
constexpr double TICK = 1.0 / 60.0;

class Mover : public XafBase {
  XAF_DECLARE_CLASS(Mover)

 public:
  void serializeFields(Packet& packet) override {
    XafBase::serializeFields(packet);
    packet.doVector3(position);
    packet.doInt(mode);
  }
  Vector3f position;
  std::int32_t mode = 0;
};
XAF_REGISTER_REPLICATED_GAME_CLASS(Mover, XafBase, 0x7e57b001)

// Runs on the clients: the server has moved the object already.
class MoveRpc : public RPC {
  XAF_DECLARE_CLASS(MoveRpc)

 public:
  explicit MoveRpc(Mover* target = nullptr, const Vector3f& position = {}, std::int32_t mode = 0)
      : RPC(false, true, false, target), position(position), mode(mode) {}
  void serialize(Packet& packet) override {
    RPC::serialize(packet);
    packet.doVector3(position);
    packet.doInt(mode);
  }
  const RuntimeClass* getTargetClass() const override { return &Mover::staticClass(); }
  void execute() override {
    auto* mover = static_cast<Mover*>(target);
    mover->position = position;
    mover->mode = mode;
  }
  Vector3f position;
  std::int32_t mode;
};
XAF_REGISTER_GAME_CLASS(MoveRpc, RPC, 0x7e57b002)

class BenchRoot : public RootObject {
  XAF_DECLARE_CLASS(BenchRoot)

 public:
  void serializeFields(Packet& packet) override {
    RootObject::serializeFields(packet);
    serializeObjectCounter(packet);
  }
  void start() override {
    for (int i = 0; i < OBJECTS; ++i) {
      auto* mover = new Mover;
      mover->position = Vector3f(static_cast<float>(i % 800), static_cast<float>(i / 800 * 40), 0.0f);
      THEROLE->registerObject(mover, 0);
      rpcAddChild(mover);
      movers.push_back(mover);
    }
  }
  std::vector<Mover*> movers;
};
XAF_REGISTER_REPLICATED_GAME_CLASS(BenchRoot, RootObject, 0x7e57b003)

class BenchServer : public Server {
 public:
  explicit BenchServer(XafNetwork& network) : Server(network, GAME_LAN, 4, u"QX7 bench", 3.85, u"Host", TICK) {}
  RootObject* createRootObject() override { return new BenchRoot; }
};

struct Session {
  Session() : network(clock) {
    network.setConsoleSink([](const UString&) {});
    network.setFrameStepSource([] { return TICK; });
    server = std::make_unique<BenchServer>(network);
    server->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    server->bOwnsConnection = true;
    server->start();
    client = std::make_unique<Client>(network, NetRole::GAME_LAN, u"QX7 bench", 3.85, u"Guest", TICK);
    client->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
    client->bOwnsConnection = true;
    client->start(server->connection->address);
    for (int i = 0; i < 120 && client->bFirstPacket; ++i) {
      serverTick();
      clientTick();
    }
    for (int i = 0; i < 60; ++i) {
      serverTick();
      clientTick();
    }
    root = static_cast<BenchRoot*>(server->root);
  }
  // Server code of one tick: the next 200 objects move, each by one RPC.
  void moveObjects() {
    NetRole::CurrentScope scope(server.get());
    for (int i = 0; i < CHANGED; ++i) {
      Mover* mover = root->movers[static_cast<std::size_t>(next++ % OBJECTS)];
      mover->position.x = std::fmod(mover->position.x + 1.5f, 800.0f);
      mover->mode = (mover->mode + 1) & 7;
      MoveRpc(mover, mover->position, mover->mode).send();
    }
  }
  void serverTick() {
    clock.advance(TICK);
    server->tick(clock.getTime(), TICK);
  }
  void clientTick() { client->tick(clock.getTime(), TICK); }
  TrafficStats& serverStats() { return server->connection->getCurrentStats(); }

  ManualNetClock clock{100.0};
  XafNetwork network;
  std::unique_ptr<BenchServer> server;
  std::unique_ptr<Client> client;
  BenchRoot* root = nullptr;
  std::int64_t next = 0;
};

void reportTraffic(benchmark::State& state, std::int64_t bytes, std::int64_t payload, std::int64_t datagrams) {
  const double ticks = static_cast<double>(state.iterations());
  state.counters["bytes_per_second_to_client"] = static_cast<double>(bytes) / ticks * 60.0;
  state.counters["payload_per_second"] = static_cast<double>(payload) / ticks * 60.0;
  state.counters["datagrams_per_tick"] = static_cast<double>(datagrams) / ticks;
}

void BM_ServerNetworkTick(benchmark::State& state) {
  Session session;
  std::int64_t bytes = 0, payload = 0, datagrams = 0;
  for (auto _ : state) {
    session.moveObjects();
    const TrafficStats before = session.serverStats();
    session.serverTick();
    const TrafficStats& after = session.serverStats();
    state.PauseTiming();
    // A new one-second bucket may have started inside the tick; either way this is the tick's traffic.
    const bool bSameBucket = after.start == before.start;
    bytes += after.bytesOut - (bSameBucket ? before.bytesOut : 0);
    payload += after.payloadOut - (bSameBucket ? before.payloadOut : 0);
    datagrams += after.packetsOut - (bSameBucket ? before.packetsOut : 0);
    session.clientTick();
    state.ResumeTiming();
  }
  if (session.client->malformedPackets != 0 || session.client->nodes.empty()) state.SkipWithError("replication broke");
  reportTraffic(state, bytes, payload, datagrams);
}
BENCHMARK(BM_ServerNetworkTick)->Unit(benchmark::kMicrosecond);

void BM_ServerAndClientNetworkTick(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    session.moveObjects();
    session.serverTick();
    session.clientTick();
  }
  const auto* client = static_cast<Mover*>(session.client->findObject(session.root->movers.front()->objectUID));
  // Positions travel as 16-bit floats.
  if (std::abs(client->position.x - session.root->movers.front()->position.x) > 1.0f)
    state.SkipWithError("worlds differ");
}
BENCHMARK(BM_ServerAndClientNetworkTick)->Unit(benchmark::kMicrosecond);

}  // namespace
