// The host's receive path: small data datagrams (16-byte packets, one datagram each) from one
// connected client, each checked (sequence, CRC-32), ordered, handed to processPacket and freed.
//   BM_ServicePacket      the protocol alone, datagrams handed in from memory
//   BM_ServiceIncomingLink  serviceIncoming over the in-memory localhost link
//   BM_ServiceIncomingUdp   serviceIncoming over a loopback UDP socket (one recvfrom per datagram)
// items_per_second is datagrams per second on one core. BM_Overhead reports the protocol's bytes
// per datagram beyond the payload (without the 28 bytes of IP and UDP header), for sequence
// numbers of one, two and three varint bytes, and with a resend request.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Packet.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/XafNetwork.h"

namespace {

constexpr int BATCH = 1024;
constexpr int PAYLOAD = 16;

class CountingHost : public NetHost {
 public:
  CountingHost(XafNetwork& network, bool bServer)
      : NetHost(network, 2, bServer, u"QX7Pellavin", 3.85, bServer ? u"Host" : u"Guest") {
    maxNodes = bServer ? 4 : 1;
  }
  ~CountingHost() override { disconnectAll(); }
  void processPacket(Packet& packet) override {
    ++packets;
    bytes += packet.getLength();
  }
  std::int64_t packets = 0;
  std::int64_t bytes = 0;
};

// A server and a client, connected on both sides; the client's datagrams for the server can be
// captured.
struct Setup {
  explicit Setup(bool bEmulate)
      : network(clock, XafNetworkSettings{bEmulate}), server(network, true), client(network, false) {
    for (NetHost* host : {static_cast<NetHost*>(&server), static_cast<NetHost*>(&client)}) {
      host->connection = new NetConnection(network, NetAddress(NetAddress::LOOPBACK, 0));
      host->bOwnsConnection = true;
    }
    server.hostUID = NetHost::drawHostUID();
    client.sendConnect(server.connection->address);
    // Over a socket the server makes its node only when the client's first data datagram echoes
    // the identifier of the ACCEPT: the client sends empty packets until it has.
    const Packet hello(PACKET_FILTER_1, 1);
    for (int i = 0; i < 100 && !isConnected(); ++i) {
      if (!client.nodes.empty()) client.sendFragmented(hello, *client.nodes.front());
      server.serviceIncoming();
      client.serviceIncoming();
    }
    if (!client.nodes.empty()) client.nodes.front()->outQunacked.clear();
    server.packets = 0;
    server.bytes = 0;
  }

  bool isConnected() const { return !server.nodes.empty() && !client.nodes.empty(); }

  // The client's next `count` data datagrams, as raw bytes, in sequence order.
  std::vector<std::vector<std::uint8_t>> clientDatagrams(int count, int payload) {
    Node& toServer = *client.nodes.front();
    Packet packet(PACKET_FILTER_1, payload + 1);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(payload), 0x5a);
    if (payload > 0) packet.doBytes(bytes.data(), payload);
    std::vector<std::vector<std::uint8_t>> result;
    for (int i = 0; i < count; ++i) {
      client.sendFragmented(packet, toServer);
      const Packet& sent = *toServer.outQunacked.back();
      result.emplace_back(sent.getData(), sent.getData() + sent.getLength());
      toServer.outQunacked.clear();
    }
    return result;
  }
  // Lets the server take the same batch again: its node forgets the sequence numbers.
  void rewindServerNode() {
    Node& node = *server.nodes.front();
    node.sequenceIn = 0;
    node.lastResendRequest = 0;
  }
  void rewindClientNode() { client.nodes.front()->sequenceOut = 0; }

  ManualNetClock clock{1.0};
  XafNetwork network;
  CountingHost server;
  CountingHost client;
};

void BM_ServicePacket(benchmark::State& state) {
  Setup setup(true);
  std::vector<std::unique_ptr<Packet>> batch;
  for (const auto& bytes : setup.clientDatagrams(BATCH, PAYLOAD)) {
    auto datagram = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), datagram->getData());
    datagram->address = setup.client.connection->address;
    batch.push_back(std::move(datagram));
  }
  for (auto _ : state) {
    setup.rewindServerNode();
    for (auto& datagram : batch) {
      datagram->setReceived(datagram->getCapacity());
      setup.server.servicePacket(*datagram);
    }
    setup.server.serviceIncoming();  // processes the ready packets
  }
  if (setup.server.packets != static_cast<std::int64_t>(state.iterations()) * BATCH)
    state.SkipWithError("lost packets");
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_ServicePacket);

void BM_ServiceIncomingLink(benchmark::State& state) {
  Setup setup(true);
  const auto batch = setup.clientDatagrams(BATCH, PAYLOAD);
  const NetAddress from = setup.client.connection->address;
  const NetAddress to = setup.server.connection->address;
  for (auto _ : state) {
    state.PauseTiming();
    setup.rewindServerNode();
    for (const auto& bytes : batch)
      setup.network.queueEmulated(from, to, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    state.ResumeTiming();
    setup.server.serviceIncoming();
  }
  if (setup.server.packets != static_cast<std::int64_t>(state.iterations()) * BATCH)
    state.SkipWithError("lost packets");
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_ServiceIncomingLink);

void BM_ServiceIncomingUdp(benchmark::State& state) {
  Setup setup(false);
  if (!setup.isConnected()) {
    state.SkipWithError("no loopback handshake");
    return;
  }
  // Batches stay well inside the socket's receive buffer.
  constexpr int UDP_BATCH = 256;
  Node& toServer = *setup.client.nodes.front();
  Packet packet(PACKET_FILTER_1, PAYLOAD + 1);
  std::uint8_t bytes[PAYLOAD] = {};
  packet.doBytes(bytes, PAYLOAD);
  std::int64_t expected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup.rewindServerNode();
    setup.rewindClientNode();
    for (int i = 0; i < UDP_BATCH; ++i) setup.client.sendFragmented(packet, toServer);
    toServer.outQunacked.clear();
    expected += UDP_BATCH;
    state.ResumeTiming();
    setup.server.serviceIncoming();
  }
  if (setup.server.packets < expected * 99 / 100) state.SkipWithError("lost more than 1% of the datagrams");
  state.SetItemsProcessed(setup.server.packets);
}
BENCHMARK(BM_ServiceIncomingUdp);

void BM_Overhead(benchmark::State& state) {
  Setup setup(true);
  Node& toServer = *setup.client.nodes.front();
  Packet packet(PACKET_FILTER_1, PAYLOAD + 1);
  std::uint8_t bytes[PAYLOAD] = {};
  packet.doBytes(bytes, PAYLOAD);
  auto overheadAt = [&](std::int32_t sequence, std::int32_t acknowledged, bool bGap) {
    toServer.sequenceOut = sequence - 1;
    toServer.sequenceIn = acknowledged;
    toServer.inQarrived.clear();
    if (bGap) {
      auto waiting = std::make_unique<Packet>(PACKET_FILTER_1, 1);
      waiting->sequence = acknowledged + 2;
      toServer.inQarrived.push_back(std::move(waiting));
    }
    setup.client.sendFragmented(packet, toServer);
    const std::int32_t length = toServer.outQunacked.back()->getLength();
    toServer.outQunacked.clear();
    return static_cast<double>(length - PAYLOAD);
  };
  double small = 0, medium = 0, large = 0, resend = 0;
  for (auto _ : state) {
    small = overheadAt(100, 100, false);
    medium = overheadAt(10000, 10000, false);
    large = overheadAt(100000, 100000, false);
    resend = overheadAt(10000, 10000, true);
  }
  state.counters["bytes_seq_lt_128"] = small;
  state.counters["bytes_seq_lt_16384"] = medium;
  state.counters["bytes_seq_lt_2M"] = large;
  state.counters["bytes_with_resend_request"] = resend;
}
BENCHMARK(BM_Overhead)->Iterations(1);

}  // namespace
