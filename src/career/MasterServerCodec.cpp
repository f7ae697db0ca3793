/*
 * Turns messages between the game and the master server into packet fields and back, for both ends
 * of the exchange. Datagrams to the master server start with a marker, followed by a kind except
 * in the probe; those to the game start with the kind. The receiver of a game datagram calls
 * readGameKind first, and readHeartbeatBody continues where that stopped. No field names are sent,
 * so a writer and its reader must make the same calls in the same order.
 */
#include "career/MasterServerCodec.h"

#include "core/Packet.h"

namespace {

void writeMarker(Packet& packet) {
  // The packet's do calls both read and write through their argument, so constants and const
  // fields are copied into a local first, here and in the writers below.
  std::uint32_t marker = MasterServerCodec::MARKER;
  packet.doUInt32(marker);
}

void writeKind(Packet& packet, std::int32_t kind) { packet.doInt(kind); }

// True when the whole datagram was read and nothing was left over.
bool readExactly(const Packet& packet) { return !packet.isMalformed() && packet.isAtEnd(); }

// The text without control characters, at most ERROR_TEXT_LIMIT characters, never ending in half a
// surrogate pair.
UString cleanErrorText(const UString& text) {
  UString clean;
  // Drops the codes 0x00 to 0x1F, tab and line breaks among them. This runs before the cut, so
  // dropped characters do not count towards the limit.
  for (char16_t c : text)
    if (c >= 0x20) clean += c;
  if (clean.size() > static_cast<std::size_t>(MasterServerCodec::ERROR_TEXT_LIMIT)) {
    clean.resize(MasterServerCodec::ERROR_TEXT_LIMIT);
    // A high surrogate in last place has lost its partner to the cut. If a pair straddles the
    // limit, the result is one character shorter than the limit.
    if (clean.back() >= 0xD800 && clean.back() <= 0xDBFF) clean.pop_back();
  }
  return clean;
}

}  // namespace

// ---- game to master server ----

void MasterServerCodec::writeHeartbeat(Packet& packet, const Heartbeat& heartbeat) {
  writeMarker(packet);
  writeKind(packet, HEARTBEAT);
  // The first bit reserves byte 5; bFriendsGame, written later, takes its bit 3.
  std::uint8_t flags = static_cast<std::uint8_t>((heartbeat.bServer ? 1 : 0) | (heartbeat.bReplyRequested ? 2 : 0) |
                                                 (heartbeat.bDoNotMatch ? 4 : 0) | (heartbeat.bFriendsGame ? 8 : 0));
  // The four flags share one byte: a server heartbeat for a friends game has 1 + 8 = 9. Bit 3
  // follows only after reservedText, and the reader repeats that order.
  packet.doBit(flags, 0);
  packet.doBit(flags, 1);
  packet.doBit(flags, 2);
  std::uint8_t language = heartbeat.language;
  packet.doBytes(&language, 1);
  UString gameName = heartbeat.gameName;
  packet.doUString(gameName);
  double version = heartbeat.version;
  packet.doFloat(version);
  UString reservedText = heartbeat.reservedText;
  packet.doUString(reservedText);
  packet.doBit(flags, 3);
  Vector3f location = heartbeat.location;
  packet.doVector3(location);
  std::int32_t searchRange = heartbeat.searchRange;
  packet.doInt(searchRange);
  std::int32_t players = heartbeat.players;
  packet.doInt(players);
  std::int32_t maxPlayers = heartbeat.maxPlayers;
  packet.doInt(maxPlayers);
  UString keyword = heartbeat.keyword;
  packet.doUString(keyword);
}

void MasterServerCodec::writeUnregister(Packet& packet) {
  writeMarker(packet);
  writeKind(packet, UNREGISTER);
}

void MasterServerCodec::writeProbe(Packet& packet) { writeMarker(packet); }

std::optional<std::int32_t> MasterServerCodec::readGameKind(Packet& packet) {
  std::uint32_t marker = 0;
  packet.doUInt32(marker);
  std::int32_t kind = Packet::readInt(packet);
  // One test after both reads is enough, because the packet remembers a failed read. The kind is
  // returned unchecked, so the caller must handle values it does not know.
  if (packet.isMalformed() || marker != MARKER) return std::nullopt;
  return kind;
}

std::optional<MasterServerCodec::Heartbeat> MasterServerCodec::readHeartbeatBody(Packet& packet) {
  Heartbeat heartbeat;
  std::uint8_t flags = 0;
  packet.doBit(flags, 0);
  packet.doBit(flags, 1);
  packet.doBit(flags, 2);
  packet.doBytes(&heartbeat.language, 1);
  // The limit is given on reading, where the text's length comes from the datagram.
  packet.doUString(heartbeat.gameName, HEARTBEAT_TEXT_LIMIT);
  packet.doFloat(heartbeat.version);
  packet.doUString(heartbeat.reservedText, HEARTBEAT_TEXT_LIMIT);
  packet.doBit(flags, 3);
  packet.doVector3(heartbeat.location);
  packet.doInt(heartbeat.searchRange);
  packet.doInt(heartbeat.players);
  packet.doInt(heartbeat.maxPlayers);
  packet.doUString(heartbeat.keyword, HEARTBEAT_TEXT_LIMIT);
  // Checks the layout only: a datagram that is too short or has bytes left over is refused, while
  // numbers such as players and searchRange pass on as they were read.
  if (!readExactly(packet)) return std::nullopt;
  heartbeat.bServer = flags & 1;
  heartbeat.bReplyRequested = flags & 2;
  heartbeat.bDoNotMatch = flags & 4;
  heartbeat.bFriendsGame = flags & 8;
  return heartbeat;
}

// ---- master server to game ----

void MasterServerCodec::writeErrorReply(Packet& packet, const UString& text) {
  writeKind(packet, ERROR_REPLY);
  UString sent = text;
  packet.doUString(sent);
}

void MasterServerCodec::writeRegistrationReply(Packet& packet, double interval) {
  writeKind(packet, REGISTRATION_REPLY);
  packet.doFloat(interval);
}

void MasterServerCodec::writeMatchNotice(Packet& packet, bool bHostHere, const NetAddress& peer,
                                         const Vector3f& location) {
  writeKind(packet, MATCH_NOTICE);
  packet.doBool(bHostHere);
  NetAddress address = peer;
  packet.doSockAddr(address);
  Vector3f sentLocation = location;
  packet.doVector3(sentLocation);
}

std::optional<MasterServerCodec::Message> MasterServerCodec::readMessage(Packet& packet) {
  // Only the fields of the received kind are filled in, so the caller must look at kind before
  // using the others.
  Message message;
  message.kind = Packet::readInt(packet);
  switch (message.kind) {
    case ERROR_REPLY: {
      UString text;
      packet.doUString(text);
      message.errorText = cleanErrorText(text);
      break;
    }
    case REGISTRATION_REPLY:
      packet.doFloat(message.interval);
      break;
    case MATCH_NOTICE:
      packet.doBool(message.bHostHere);
      packet.doSockAddr(message.peer);
      packet.doVector3(message.location);
      break;
    default:
      // No layout on this side: the caller ignores the kind, whatever follows it.
      if (packet.isMalformed()) return std::nullopt;
      // Returns before the readExactly test, which would refuse an unknown kind for its unread
      // bytes.
      return message;
  }
  if (!readExactly(packet)) return std::nullopt;
  return message;
}

// ---- field values ----

std::uint8_t MasterServerCodec::languageByte(std::int32_t defaultLanguage) {
  // Zero and negative values become 0. The cast keeps the low eight bits: 7 stays 7, 300 becomes
  // 44.
  return defaultLanguage > 0 ? static_cast<std::uint8_t>(defaultLanguage) : 0;
}

bool MasterServerCodec::isReachablePeer(const NetAddress& peer) {
  const std::uint32_t address = peer.getAddress();
  const bool bMulticast = (address >> 28) == 0xE;
  // Loopback and private addresses pass, so a peer on the same machine or local network counts as
  // reachable. Port 0 is refused because it names no destination.
  return address != NetAddress::ANY && address != NetAddress::BROADCAST && !bMulticast && peer.getPort() != 0;
}
