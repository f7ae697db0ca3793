/*
 * Pins the datagrams exchanged with the master server byte for byte and checks that cut, overlong
 * or otherwise malformed ones are refused. A heartbeat goes from a struct through written() to
 * plain bytes, and from there back through a datagram into the codec's readers. Datagrams from the
 * game start with a four-byte marker and are read in two steps on the same datagram, first the
 * kind and then the body. Messages from the master server have no marker, start with their kind
 * and are read in one step by readMessage. The last tests cover the limits on error texts and on
 * peer addresses.
 */
#include "career/MasterServerCodec.h"

#include <gtest/gtest.h>

#include "core/Packet.h"
#include "runtime/GameConfiguration.h"
#include "support/NetTestSupport.h"

namespace {

using nettest::Bytes;

Bytes bytesOf(const Packet& packet) { return Bytes(packet.getData(), packet.getData() + packet.getLength()); }

// The heartbeat of a default configuration with nothing chosen: the game's name and version, the
// unset location, the long search range and four players.
MasterServerCodec::Heartbeat defaultHeartbeat() {
  // Name, location, search range and maximum players come from the configuration. The flags,
  // language, players and texts keep the values a fresh Heartbeat has, which the 34-byte test
  // shows to be zero or empty.
  const GameConfiguration configuration;
  MasterServerCodec::Heartbeat heartbeat;
  heartbeat.gameName = configuration.gameName.retrieve();
  heartbeat.version = 3.85;
  heartbeat.location = configuration.location;
  heartbeat.searchRange = configuration.searchRange;
  heartbeat.maxPlayers = configuration.maxPlayers;
  return heartbeat;
}

Bytes written(const MasterServerCodec::Heartbeat& heartbeat) {
  Packet packet(PACKET_FILTER_1, 1024);
  MasterServerCodec::writeHeartbeat(packet, heartbeat);
  return bytesOf(packet);
}

std::optional<MasterServerCodec::Message> read(const Bytes& bytes) {
  auto datagram = nettest::datagramOf(bytes, NetAddress(0x0a000001, 23010));
  return MasterServerCodec::readMessage(*datagram);
}

// "Busy" as a string: byte count, then the scrambled UTF-8 bytes.
const Bytes BUSY = {0x04, 0x29, 0x1E, 0x18, 0x12};

TEST(MasterServerCodecTest, DefaultHeartbeatIsThirtyFourBytes) {
  // The sizes add up to 34: marker 4, kind, flags and language 1 each, name 1 + 11, version 4,
  // reserved text 1, location 3 x 2, then one byte each for range, players, maximum and keyword.
  // Numbers go least significant byte first, and a coordinate is a 16-bit float: -1 is 0xBC00,
  // sent as 00 BC.
  const Bytes expected = {
      0xFB, 0xFC, 0xFD, 0xFE,                                                  // marker
      0x01,                                                                    // kind
      0x00,                                                                    // flag bits
      0x00,                                                                    // language
      0x0B, 0x3A, 0x33, 0x5C, 0x3B, 0x0E, 0x07, 0x07, 0x0A, 0x1D, 0x02, 0x05,  // "QX7Pellavin"
      0x66, 0x66, 0x76, 0x40,                                                  // 3.85f
      0x00,                                                                    // reserved text
      0x00, 0x00, 0x00, 0x00, 0x00, 0xBC,                                      // location (0, 0, -1)
      0x02,                                                                    // search range
      0x00,                                                                    // players
      0x04,                                                                    // maximum players
      0x00,                                                                    // keyword
  };
  EXPECT_EQ(expected, written(defaultHeartbeat()));
}

TEST(MasterServerCodecTest, FlagsShareByteFive) {
  struct Case {
    bool bServer, bReplyRequested, bDoNotMatch, bFriendsGame;
    std::uint8_t flags;
  };
  // Each flag has its own bit: bServer 0x01, bReplyRequested 0x02, bDoNotMatch 0x04, bFriendsGame
  // 0x08. The last case adds up as 1 + 4 + 8 = 0x0D.
  const Case cases[] = {
      {false, false, false, true, 0x08},  // bFriendsGame, written after the reserved text, still in byte 5
      {true, false, false, false, 0x01}, {false, true, false, false, 0x02},
      {false, false, true, true, 0x0C},  {true, false, true, true, 0x0D},
  };
  for (const Case& c : cases) {
    MasterServerCodec::Heartbeat heartbeat = defaultHeartbeat();
    heartbeat.bServer = c.bServer;
    heartbeat.bReplyRequested = c.bReplyRequested;
    heartbeat.bDoNotMatch = c.bDoNotMatch;
    heartbeat.bFriendsGame = c.bFriendsGame;
    const Bytes bytes = written(heartbeat);
    // The size equals that of the default heartbeat, whatever the flags are. As an ASSERT it also
    // guards the access to bytes[5], the byte after the marker and the kind.
    ASSERT_EQ(34u, bytes.size()) << "bFriendsGame must not take a byte of its own";
    EXPECT_EQ(c.flags, bytes[5]);
  }
}

TEST(MasterServerCodecTest, LanguageByteIsZeroUnlessALanguageAboveEnglishIsSet) {
  // Negative values and 0 all become 0, so a receiver cannot tell them apart; positive values pass
  // through unchanged.
  const std::pair<std::int32_t, std::uint8_t> cases[] = {{-2, 0}, {-1, 0}, {0, 0}, {1, 1}, {7, 7}};
  for (const auto& [defaultLanguage, expected] : cases)
    EXPECT_EQ(expected, MasterServerCodec::languageByte(defaultLanguage)) << defaultLanguage;
}

TEST(MasterServerCodecTest, HeartbeatReadsBackAndRefusesWhatIsLeftOverOrCut) {
  MasterServerCodec::Heartbeat heartbeat = defaultHeartbeat();
  heartbeat.bServer = true;
  heartbeat.bFriendsGame = true;
  heartbeat.language = 2;
  heartbeat.reservedText = u"RESERVED";
  // Multiples of a quarter fit a 16-bit float exactly, so the location can be compared for
  // equality after the round trip. A value such as 0.1 would come back rounded.
  heartbeat.location = Vector3f(0.5f, -0.25f, 0.75f);
  heartbeat.searchRange = 1;
  heartbeat.players = 3;
  // 300 does not fit into one byte, though the default of 4 takes only one, so this covers the
  // longer form of the count.
  heartbeat.maxPlayers = 300;
  heartbeat.keyword = u"Hühnerstall";
  Bytes bytes = written(heartbeat);

  auto datagram = nettest::datagramOf(bytes, NetAddress());
  // Must come first: it consumes the marker and the kind, and readHeartbeatBody goes on from where
  // it stopped.
  ASSERT_EQ(MasterServerCodec::HEARTBEAT, MasterServerCodec::readGameKind(*datagram));
  const auto back = MasterServerCodec::readHeartbeatBody(*datagram);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->bServer && back->bFriendsGame && !back->bReplyRequested && !back->bDoNotMatch);
  EXPECT_EQ(2, back->language);
  EXPECT_EQ(u"QX7Pellavin", back->gameName);
  // The version is a double in the struct but travels as a 32-bit float, so it is compared at
  // float precision.
  EXPECT_FLOAT_EQ(3.85f, static_cast<float>(back->version));
  EXPECT_EQ(u"RESERVED", back->reservedText);
  EXPECT_EQ(heartbeat.location, back->location);
  EXPECT_EQ(1, back->searchRange);
  EXPECT_EQ(3, back->players);
  EXPECT_EQ(300, back->maxPlayers);
  EXPECT_EQ(u"Hühnerstall", back->keyword);

  // One datagram lacks its last byte, the other has a zero byte too many. In both the kind still
  // reads; it is the body that is refused, because it must end exactly where the datagram ends.
  for (const Bytes& bad : {Bytes(bytes.begin(), bytes.end() - 1), [&] {
                             Bytes longer = bytes;
                             longer.push_back(0);
                             return longer;
                           }()}) {
    auto refused = nettest::datagramOf(bad, NetAddress());
    ASSERT_TRUE(MasterServerCodec::readGameKind(*refused));
    EXPECT_FALSE(MasterServerCodec::readHeartbeatBody(*refused)) << bad.size() << " bytes";
  }
  // Without its first four bytes, the marker, the same heartbeat is no game datagram at all, and
  // even the kind is refused.
  auto markerless = nettest::datagramOf(Bytes(bytes.begin() + 4, bytes.end()), NetAddress());
  EXPECT_FALSE(MasterServerCodec::readGameKind(*markerless));
}

TEST(MasterServerCodecTest, GameDatagramsWithoutFields) {
  Packet unregister(PACKET_FILTER_1, 8);
  MasterServerCodec::writeUnregister(unregister);
  EXPECT_EQ((Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04}), bytesOf(unregister));
  // A probe is the bare marker, without a kind after it.
  Packet probe(PACKET_FILTER_1, 8);
  MasterServerCodec::writeProbe(probe);
  EXPECT_EQ((Bytes{0xFB, 0xFC, 0xFD, 0xFE}), bytesOf(probe));
}

TEST(MasterServerCodecTest, MasterServerMessagesDecode) {
  // 127.0.0.1:23006 in host order, least significant byte first, then (0.5, 0, -1).
  const Bytes notice = {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xDE, 0x59, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};
  ASSERT_EQ(static_cast<std::size_t>(MasterServerCodec::MATCH_NOTICE_SIZE), notice.size());
  Bytes error = {0x00};
  error.insert(error.end(), BUSY.begin(), BUSY.end());

  // The interval is a 32-bit float: 00 00 F0 41 is 0x41F00000, exactly 30, so it can be compared
  // for equality.
  const auto reply = read({0x02, 0x00, 0x00, 0xF0, 0x41});
  ASSERT_TRUE(reply);
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, reply->kind);
  EXPECT_EQ(30.0, reply->interval);

  const auto refused = read(error);
  ASSERT_TRUE(refused);
  EXPECT_EQ(MasterServerCodec::ERROR_REPLY, refused->kind);
  EXPECT_EQ(u"Busy", refused->errorText);

  const auto match = read(notice);
  ASSERT_TRUE(match);
  EXPECT_EQ(MasterServerCodec::MATCH_NOTICE, match->kind);
  EXPECT_TRUE(match->bHostHere);
  EXPECT_EQ(NetAddress(NetAddress::LOOPBACK, 23006), match->peer);
  EXPECT_EQ(Vector3f(0.5f, 0.0f, -1.0f), match->location);
  Bytes joining = notice;
  // Byte 1 is the host flag; with 0 the rest of the notice still decodes the same way.
  joining[1] = 0x00;
  EXPECT_FALSE(read(joining)->bHostHere);

  // A kind without a layout here reads as its kind alone, whatever follows.
  const auto unknown = read({0x01, 0x55, 0x66});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(1, unknown->kind);

  // The writers of the master-server tool produce the same bytes.
  Packet written(PACKET_FILTER_1, 64);
  MasterServerCodec::writeMatchNotice(written, true, NetAddress(NetAddress::LOOPBACK, 23006),
                                      Vector3f(0.5f, 0.0f, -1.0f));
  EXPECT_EQ(notice, bytesOf(written));
  // The packet is used for three messages in turn; without clear() the next one would follow the
  // bytes of the last.
  written.clear();
  MasterServerCodec::writeErrorReply(written, u"Busy");
  EXPECT_EQ(error, bytesOf(written));
  written.clear();
  MasterServerCodec::writeRegistrationReply(written, 30.0);
  EXPECT_EQ((Bytes{0x02, 0x00, 0x00, 0xF0, 0x41}), bytesOf(written));
}

TEST(MasterServerCodecTest, MalformedMasterServerDatagramsAreRefused) {
  const Bytes notice = {0x03, 0x01, 0x01, 0x00, 0x00, 0x7F, 0xDE, 0x59, 0x00, 0x38, 0x00, 0x00, 0x00, 0xBC};
  Bytes longNotice = notice;
  longNotice.push_back(0x00);
  // A string of 1024 bytes, at the packet's limit: the count alone says so.
  Bytes hugeError = {0x00, 0x80, 0x08};
  hugeError.resize(3 + 1024, 0x41);
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"reply cut", {0x02, 0x00, 0x00, 0xF0}},
      {"reply with a byte left over", {0x02, 0x00, 0x00, 0xF0, 0x41, 0x00}},
      {"notice of 13 bytes", Bytes(notice.begin(), notice.end() - 1)},
      {"notice of 15 bytes", longNotice},
      {"notice of the kind alone", {0x03}},
      {"error text cut", {0x00, 0x05, 0x29, 0x1E}},
      {"error text at the string limit", hugeError},
      {"kind cut", {0x80}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(read(bytes)) << name;
}

TEST(MasterServerCodecTest, ErrorTextIsCutAndLosesControlCharacters) {
  // Sends the text through the writer and the reader. The result is dereferenced unchecked, so
  // each text given here must yield a readable datagram.
  auto errorOf = [](const UString& text) {
    Packet packet(PACKET_FILTER_1, 2048);
    MasterServerCodec::writeErrorReply(packet, text);
    return read(bytesOf(packet))->errorText;
  };
  // The control character within the text and the line break at its end are dropped, not replaced;
  // the space stays.
  EXPECT_EQ(u"Server busy.", errorOf(u"Server\x01 busy.\r\n"));
  EXPECT_EQ(UString(255, u'x'), errorOf(UString(300, u'x')));
  // A cut never leaves half a surrogate pair.
  EXPECT_EQ(UString(254, u'x'), errorOf(UString(254, u'x') + u"\U0001F414\U0001F414"));
}

TEST(MasterServerCodecTest, PeersThatNoProbeMayReach) {
  const std::pair<NetAddress, bool> cases[] = {
      {NetAddress(0x0a000001, 23006), true},
      {NetAddress(0xdfffffff, 1), true},  // 223.255.255.255, just below multicast
      {NetAddress(0, 23006), false},
      {NetAddress(NetAddress::BROADCAST, 23006), false},
      {NetAddress(0xe0000001, 23006), false},  // 224.0.0.1
      {NetAddress(0xefffffff, 23006), false},  // 239.255.255.255
      {NetAddress(0x0a000001, 0), false},
  };
  for (const auto& [peer, bReachable] : cases)
    EXPECT_EQ(bReachable, MasterServerCodec::isReachablePeer(peer)) << toUtf8(peer.toString());
}

}  // namespace
