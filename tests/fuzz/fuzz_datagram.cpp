// Datagrams from outside, delivered to a connected server and client in any order and from any
// of a few sources, never end the program, never read out of bounds and never break the order the
// receive pipeline keeps its queues in.
//
// Input: records of [control byte][length, 2 bytes little-endian][datagram bytes]. Control bits:
//   bit 0     deliver to the client (else the server)
//   bits 1-2  source: 0 the peer's own address, 1 the peer's address on another port,
//             2 another host, 3 the broadcast address
//   bit 3     advance the clock by 0.3 s first
//   bit 4     let both hosts service their link and send an empty packet afterwards
// Both hosts use fixed identifiers (server 0x0a0b0c0d, client 0x01020304), so inputs can reach
// the data path.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "support/NetTestSupport.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::uint32_t SERVER_UID = 0x0a0b0c0d;
constexpr std::uint32_t CLIENT_UID = 0x01020304;

NetAddress sourceFor(const nettest::HostPair& pair, bool toClient, int variant) {
  const NetAddress& peer = toClient ? pair.serverAddress() : pair.clientAddress();
  switch (variant) {
    case 0:
      return peer;
    case 1:
      return NetAddress(peer.getAddress(), static_cast<std::uint16_t>(peer.getPort() + 40));
    case 2:
      return NetAddress(0x0a000001, peer.getPort());
    default:
      return NetAddress(NetAddress::BROADCAST, peer.getPort());
  }
}

// What the receive pipeline keeps true whatever arrives.
void checkInvariants(const NetHost& host) {
  check(host.nodes.size() <= static_cast<std::size_t>(std::max(host.maxNodes, 1)));
  for (const auto& node : host.nodes) {
    check(node->sequenceIn >= 0);
    std::int32_t previous = node->sequenceIn;
    for (const auto& waiting : node->inQarrived) {
      check(waiting->sequence > previous);
      previous = waiting->sequence;
    }
    std::int64_t pending = 0;
    for (const auto& part : node->inQcontiguous) {
      check(part->sequence <= node->sequenceIn);
      pending += part->getLength();
    }
    check(pending <= Packet::DEFAULT_CAPACITY + 512);
    for (std::size_t i = 1; i < node->outQunacked.size(); ++i)
      check(node->outQunacked[i - 1]->sequence < node->outQunacked[i]->sequence);
  }
  for (const auto& ready : host.inQready) check(ready->node != nullptr);
}

void serviceBoth(nettest::HostPair& pair) {
  pair.server.serviceIncoming();
  pair.client.serviceIncoming();
  auto empty = nettest::packetOf({});
  pair.server.sendToAllNodes(*empty);
  pair.client.sendToAllNodes(*empty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nettest::HostPair pair;
  pair.server.hostUID = SERVER_UID;
  pair.handshake();
  check(pair.server.nodes.size() == 1 && pair.client.nodes.size() == 1);
  pair.server.nodes.front()->nodeUID = CLIENT_UID;
  pair.client.nodes.front()->nodeUID = SERVER_UID;
  pair.client.hostUID = CLIENT_UID;

  std::size_t offset = 0;
  while (offset + 3 <= size) {
    const std::uint8_t control = data[offset];
    std::size_t length = data[offset + 1] | static_cast<std::size_t>(data[offset + 2]) << 8;
    offset += 3;
    if (length > size - offset) length = size - offset;
    if (control & 8) pair.clock.advance(0.3);

    const bool toClient = control & 1;
    nettest::RecordingHost& host = toClient ? pair.client : pair.server;
    auto datagram = nettest::datagramOf(nettest::Bytes(data + offset, data + offset + length),
                                        sourceFor(pair, toClient, (control >> 1) & 3), pair.clock.getTime());
    host.servicePacket(*datagram);
    offset += length;

    if (control & 16) serviceBoth(pair);
    checkInvariants(pair.server);
    checkInvariants(pair.client);
  }
  serviceBoth(pair);
  checkInvariants(pair.server);
  checkInvariants(pair.client);
  return 0;
}
