// Datagrams that claim to come from the master server, fed to the game's two readers of them (the
// net manager's while it registers or waits for a match, and a game role's during play) and to the
// master server's reader of heartbeats, never end the program, never read out of bounds, and never
// move the heartbeat schedule or report an outcome that the rules do not allow.
//
// Input: records of [control byte][length, 2 bytes little-endian][datagram bytes]. Control bits:
//   bit 0  deliver as an in-game datagram (else through the socket while registering or waiting)
//   bit 1  the screen waits for a match (else it registers)
//   bit 2  sent from the master server's host on another port
//   bit 3  also read the bytes as a game's heartbeat, as the master server does

#include <cstdint>
#include <memory>

#include "career/MasterServerCodec.h"
#include "career/MasterServerLink.h"
#include "core/Packet.h"
#include "net/NetClock.h"
#include "net/NetConnection.h"
#include "net/XafNetwork.h"
#include "runtime/GameConfiguration.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

class Owner : public MasterServerLink::Owner {
 public:
  const NetHost* getHostedServer() const override { return nullptr; }
  void startReplyTimeout(double) override {}
};

// A packet that reads the bytes.
std::unique_ptr<Packet> readable(const std::uint8_t* bytes, std::size_t length) {
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, static_cast<std::int32_t>(length) + 1);
  for (std::size_t i = 0; i < length; ++i) packet->getData()[i] = bytes[i];
  packet->setReceived(static_cast<std::int32_t>(length));
  return packet;
}

bool isCleanText(const UString& text, std::size_t limit) {
  if (text.size() > limit) return false;
  for (char16_t c : text)
    if (c < 0x20) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ManualNetClock clock(100.0);
  XafNetwork network(clock);
  NetConnection master(network, NetAddress(NetAddress::LOOPBACK, 0));
  NetConnection stranger(network, NetAddress(NetAddress::LOOPBACK, 0));
  GameConfiguration configuration;
  configuration.masterServer = master.address;
  Owner owner;
  MasterServerLink link(owner, clock, configuration, false, false);
  link.masterConnection = std::make_unique<NetConnection>(network, NetAddress(NetAddress::LOOPBACK, 0));

  std::size_t offset = 0;
  while (offset + 3 <= size) {
    const std::uint8_t control = data[offset];
    std::size_t length = data[offset + 1] | static_cast<std::size_t>(data[offset + 2]) << 8;
    offset += 3;
    if (length > size - offset) length = size - offset;
    const std::uint8_t* bytes = data + offset;
    offset += length;
    clock.advance(0.01);

    link.heartbeatInterval = 600.0;
    link.nextHeartbeatTime = 0.0;
    if (control & 1) {
      auto datagram = readable(bytes, length);
      datagram->address = master.address;
      link.onInGameMasterServerPacket(*datagram);
      check(link.heartbeatInterval == 600.0);
      check(link.nextHeartbeatTime == 0.0 || link.nextHeartbeatTime == clock.getTime() + 5.0);
    } else {
      // The record's datagram alone waits at the game's socket: a match notice played in game may
      // have sent a probe to an address a forger named, the game's own among them, which the game
      // reads back (and drops: it is not the master's).
      while (link.masterConnection->receive()) {
      }
      auto datagram = readable(bytes, length);
      // setReceived made it a reading packet; the transport sends its readable bytes.
      (control & 4 ? stranger : master).sendRaw(*datagram, link.masterConnection->address);
      const NetManagerState state = control & 2 ? NetManagerState::WAITING_FOR_MATCH : NetManagerState::REGISTERING;
      const MasterServerLink::Received received = link.receiveMasterServerPacket(state);
      using R = MasterServerLink::Received;
      if (control & 4) check(received.outcome == R::NOTHING);
      check(received.outcome != R::MATCHED ||
            (state == NetManagerState::WAITING_FOR_MATCH && MasterServerCodec::isReachablePeer(received.peer)));
      check((received.outcome == R::ERROR || received.outcome == R::REGISTERED) ==
            (state == NetManagerState::REGISTERING && received.outcome != R::NOTHING));
      check(isCleanText(received.errorText, MasterServerCodec::ERROR_TEXT_LIMIT));
      if (received.outcome != R::REGISTERED) check(link.heartbeatInterval == 600.0 && link.nextHeartbeatTime == 0.0);
    }
    if (control & 8) {
      auto datagram = readable(bytes, length);
      if (MasterServerCodec::readGameKind(*datagram) == MasterServerCodec::HEARTBEAT) {
        if (const auto heartbeat = MasterServerCodec::readHeartbeatBody(*datagram)) {
          const std::size_t limit = MasterServerCodec::HEARTBEAT_TEXT_LIMIT;
          check(heartbeat->gameName.size() <= limit && heartbeat->reservedText.size() <= limit &&
                heartbeat->keyword.size() <= limit);
        }
      }
    }
  }
  return 0;
}
