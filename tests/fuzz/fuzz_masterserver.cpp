// Datagrams from many games, fed to the master-server stand-in's registry in turn, never end the
// program or read out of bounds; every answer reads back as a master-server message, goes only to
// the datagram's sender or to a registered game, and what goes back to the sender is never larger
// than what it sent. The table never outgrows its cap.
//
// Input: records of [source byte][time step byte][length, 2 bytes little-endian][datagram bytes].
// The source byte picks one of eight hosts (bits 0-2) and one of four ports (bits 3-4); the time
// step moves the clock on by that many tenths of a second before the datagram arrives.

#include <cstdint>
#include <vector>

#include "career/MasterServerCodec.h"
#include "core/Packet.h"
#include "master/MasterServer.h"
#include "platform/Clock.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakeClock clock;
  MasterServer::Settings settings;
  settings.interval = 5.0;
  settings.maxGames = 4;
  MasterServer server(clock, settings, nullptr, 1);
  std::vector<MasterServer::Outgoing> out;

  std::size_t offset = 0;
  while (offset + 4 <= size) {
    const std::uint8_t source = data[offset];
    clock.advanceMilliseconds(100 * data[offset + 1]);
    std::size_t length = data[offset + 2] | static_cast<std::size_t>(data[offset + 3]) << 8;
    offset += 4;
    if (length > size - offset) length = size - offset;
    const NetAddress from(0x0a000001u + (source & 7), static_cast<std::uint16_t>(40000 + (source >> 3 & 3)));

    out.clear();
    server.handleDatagram(from, data + offset, length, out);
    offset += length;
    server.expireGames();

    std::size_t toSender = 0;
    for (const MasterServer::Outgoing& datagram : out) {
      check(datagram.to == from || server.findGame(datagram.to) != nullptr);
      if (datagram.to == from) toSender += datagram.bytes.size();
      Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(datagram.bytes.size()) + 1);
      for (std::size_t i = 0; i < datagram.bytes.size(); ++i) packet.getData()[i] = datagram.bytes[i];
      packet.setReceived(static_cast<std::int32_t>(datagram.bytes.size()));
      const auto message = MasterServerCodec::readMessage(packet);
      check(message.has_value());
      if (message->kind == MasterServerCodec::MATCH_NOTICE) {
        check(MasterServerCodec::isReachablePeer(message->peer) && !(message->peer == datagram.to));
      } else {
        check(datagram.to == from && (message->kind == MasterServerCodec::ERROR_REPLY ||
                                      message->kind == MasterServerCodec::REGISTRATION_REPLY));
      }
    }
    check(toSender <= length);
    check(server.getGameCount() <= static_cast<std::size_t>(settings.maxGames));
  }
  return 0;
}
