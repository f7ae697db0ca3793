// The master-server stand-in's registry and matching, driven directly with a fake clock: the
// replies and notices as bytes, the refusals, the matching rules and their ties, expiry, and what
// it drops.

#include "master/MasterServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "career/MasterServerCodec.h"
#include "core/Packet.h"
#include "platform/Clock.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Heartbeat = MasterServerCodec::Heartbeat;

// A location this many kilometres east of (1, 0, 0) along the equator, or north of it (the other
// great circle), so that two of them lie the sum apart when one goes each way.
Vector3f along(double km, bool bNorth = false) {
  const double angle = km / MasterServer::EARTH_RADIUS_KM;
  return bNorth ? Vector3f(static_cast<float>(std::cos(angle)), 0.0f, static_cast<float>(std::sin(angle)))
                : Vector3f(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0.0f);
}

// A public game waiting for a match that asks for the registration reply, as a game sends on entering
// its registration.
Heartbeat waiting() {
  Heartbeat heartbeat;
  heartbeat.bReplyRequested = true;
  heartbeat.gameName = u"QX7Pellavin";
  heartbeat.version = 3.85;
  heartbeat.searchRange = 2;
  heartbeat.maxPlayers = 4;
  return heartbeat;
}

Heartbeat hosting(std::int32_t players, std::int32_t maxPlayers = 4) {
  Heartbeat heartbeat = waiting();
  heartbeat.bReplyRequested = false;
  heartbeat.bServer = true;
  heartbeat.players = players;
  heartbeat.maxPlayers = maxPlayers;
  return heartbeat;
}

Bytes encode(const Heartbeat& heartbeat) {
  Packet packet(PACKET_FILTER_1, 1024);
  MasterServerCodec::writeHeartbeat(packet, heartbeat);
  return Bytes(packet.getData(), packet.getData() + packet.getLength());
}

NetAddress game(int n) {
  return NetAddress(0x0a000000u + static_cast<std::uint32_t>(n), static_cast<std::uint16_t>(40000 + n));
}

std::optional<MasterServerCodec::Message> decode(const Bytes& bytes) {
  Packet packet(PACKET_FILTER_1, static_cast<std::int32_t>(bytes.size()) + 1);
  std::copy(bytes.begin(), bytes.end(), packet.getData());
  packet.setReceived(static_cast<std::int32_t>(bytes.size()));
  return MasterServerCodec::readMessage(packet);
}

class MasterServerTest : public testing::Test {
 protected:
  MasterServer& server() {
    if (!core) {
      core = std::make_unique<MasterServer>(
          clock, settings, [this](std::string_view line) { log.emplace_back(line); }, 7);
    }
    return *core;
  }

  // Sends the bytes from the address and returns what the server answers, to anyone.
  std::vector<MasterServer::Outgoing> send(const NetAddress& from, const Bytes& bytes) {
    std::vector<MasterServer::Outgoing> out;
    server().handleDatagram(from, bytes.data(), bytes.size(), out);
    for (const MasterServer::Outgoing& datagram : out)
      EXPECT_TRUE(datagram.to == from || server().findGame(datagram.to)) << "a datagram to a stranger";
    return out;
  }
  std::vector<MasterServer::Outgoing> send(const NetAddress& from, const Heartbeat& heartbeat) {
    return send(from, encode(heartbeat));
  }

  // The match notices among the answers, by the address they go to.
  static std::vector<std::pair<NetAddress, MasterServerCodec::Message>> notices(
      const std::vector<MasterServer::Outgoing>& out) {
    std::vector<std::pair<NetAddress, MasterServerCodec::Message>> result;
    for (const MasterServer::Outgoing& datagram : out) {
      const auto message = decode(datagram.bytes);
      if (message && message->kind == MasterServerCodec::MATCH_NOTICE) result.emplace_back(datagram.to, *message);
    }
    return result;
  }

  bool logHas(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  FakeClock clock;
  MasterServer::Settings settings;
  std::vector<std::string> log;
  std::unique_ptr<MasterServer> core;
};

TEST_F(MasterServerTest, RegistrationGetsTheIntervalAndOnlyWhenAskedFor) {
  settings.interval = 30.0;
  const auto out = send(game(1), waiting());
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(game(1), out[0].to);
  EXPECT_EQ((Bytes{0x02, 0x00, 0x00, 0xF0, 0x41}), out[0].bytes);  // kind 2, 30.0f
  EXPECT_TRUE(logHas("Registered 10.0.0.1:40001"));

  Heartbeat quiet = waiting();
  quiet.bReplyRequested = false;
  EXPECT_TRUE(send(game(1), quiet).empty());
  EXPECT_EQ(1u, server().getGameCount());
}

TEST_F(MasterServerTest, RefusalsTellWhyAndRegisterNothing) {
  struct Case {
    const char* what;
    UString gameName;
    double version;
    bool bFull;
    const char16_t* expected;  // null: registered
  };
  const Case cases[] = {
      {"another game", u"Othergame", 3.85, false, MasterServer::UNKNOWN_GAME},
      {"an empty name", u"", 3.85, false, MasterServer::UNKNOWN_GAME},
      {"an older version", u"QX7Pellavin", 3.82, false, MasterServer::TOO_OLD},
      {"the oldest version, as a float", u"QX7Pellavin", 3.83, false, nullptr},
      {"a full table", u"QX7Pellavin", 3.85, true, MasterServer::BUSY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.maxGames = 1;
    core.reset();
    if (c.bFull) {
      // A game that has sent its second heartbeat: it keeps its place.
      Heartbeat other = waiting();
      other.bDoNotMatch = true;
      send(game(9), other);
      send(game(9), other);
    }
    Heartbeat heartbeat = waiting();
    heartbeat.gameName = c.gameName;
    heartbeat.version = static_cast<float>(c.version);
    const Bytes request = encode(heartbeat);
    std::vector<MasterServer::Outgoing> out;
    server().handleDatagram(game(1), request.data(), request.size(), out);
    ASSERT_EQ(1u, out.size());
    const auto message = decode(out[0].bytes);
    ASSERT_TRUE(message);
    if (c.expected) {
      EXPECT_EQ(MasterServerCodec::ERROR_REPLY, message->kind);
      EXPECT_EQ(UString(c.expected), message->errorText);
      EXPECT_EQ(nullptr, server().findGame(game(1)));
      EXPECT_LE(out[0].bytes.size(), request.size()) << "an answer larger than the question";
      EXPECT_TRUE(logHas("Refused 10.0.0.1:40001"));
    } else {
      EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, message->kind);
      EXPECT_NE(nullptr, server().findGame(game(1)));
    }
  }
}

TEST_F(MasterServerTest, AFullTableStillTakesItsOwnGamesAndMakesRoomByExpiry) {
  settings.maxGames = 1;
  settings.interval = 10.0;
  send(game(1), waiting());
  clock.advanceSeconds(25.0);
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(game(1), waiting()).at(0).bytes)->kind);
  EXPECT_EQ(MasterServerCodec::ERROR_REPLY, decode(send(game(2), waiting()).at(0).bytes)->kind);
  clock.advanceSeconds(31.0);
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(game(2), waiting()).at(0).bytes)->kind);
  EXPECT_EQ(nullptr, server().findGame(game(1)));
}

// A full table lets go of a game that has sent a single heartbeat: one silent for longer than a
// live game would be first, otherwise the one registered last; never one that has sent a second.
TEST_F(MasterServerTest, AFullTableLetsGoOfAGameWithASingleHeartbeat) {
  settings.maxGames = 3;
  settings.interval = 10.0;
  auto kind = [&](int n) { return decode(send(game(n), waiting()).at(0).bytes)->kind; };
  send(game(1), hosting(1));
  clock.advanceSeconds(1.0);
  send(game(2), hosting(1));
  clock.advanceSeconds(1.0);
  send(game(3), hosting(1));
  clock.advanceSeconds(3.0);
  send(game(1), hosting(1));  // its second
  clock.advanceSeconds(1.0);
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, kind(4));
  EXPECT_EQ(nullptr, server().findGame(game(3))) << "the last registered goes";
  EXPECT_NE(nullptr, server().findGame(game(2)));
  clock.advanceSeconds(14.5);  // game 2 has been silent for 19.5 s: a live game sends every 10 s
  send(game(1), hosting(1));
  send(game(4), hosting(1));
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, kind(5));
  EXPECT_EQ(nullptr, server().findGame(game(2))) << "the silent one goes before the last registered";
  EXPECT_NE(nullptr, server().findGame(game(4)));
  send(game(5), hosting(1));
  EXPECT_EQ(MasterServerCodec::ERROR_REPLY, kind(6)) << "every game has sent a second heartbeat";
  EXPECT_EQ(3u, server().getGameCount());
  EXPECT_EQ(2u, server().getCounters().displaced);
}

// 180 s of registrations from forged 127/8 sources, 400 a second, each source new: hosts with room
// and games that do not match, in turn. A real host registers 10 s in and sends its heartbeats; a
// player registers 100 s in, with the table full, and must be sent to that host.
TEST_F(MasterServerTest, UnderAStormOfForgedSourcesAGameThatKeepsItsHeartbeatsIsKeptAndMatched) {
  const NetAddress host(0x7f000001, 40001);
  const NetAddress player(0x7f000001, 40002);
  constexpr int PER_SECOND = 400;
  constexpr int SECONDS = 180;
  Heartbeat notMatching = waiting();
  notMatching.bDoNotMatch = true;
  const Bytes forgedHost = encode(hosting(1));
  const Bytes forgedOther = encode(notMatching);
  double nextHostHeartbeat = 10.0;
  bool bHostKept = true, bFullSeen = false, bMatched = false;
  std::uint64_t forged = 0;
  for (int tick = 0; tick < PER_SECOND * SECONDS; ++tick) {
    const double time = static_cast<double>(tick) / PER_SECOND;
    if (tick > 0) clock.advanceNanoseconds(1000000000 / PER_SECOND);
    ++forged;
    const NetAddress source(0x7f000000u + 0x100u + static_cast<std::uint32_t>(tick), 23006);
    send(source, tick % 2 ? forgedOther : forgedHost);
    if (time >= nextHostHeartbeat) {
      send(host, hosting(1));
      nextHostHeartbeat += settings.interval;
    }
    if (time > 10.0 && !server().findGame(host)) bHostKept = false;
    bFullSeen = bFullSeen || server().getGameCount() == static_cast<std::size_t>(settings.maxGames);
    if (tick == PER_SECOND * 100) {
      const auto out = send(player, waiting());
      const auto matched = notices(out);
      ASSERT_EQ(2u, matched.size());
      EXPECT_EQ(player, matched[0].first);
      EXPECT_EQ(host, matched[0].second.peer) << "the player is sent to the real host";
      EXPECT_EQ(host, matched[1].first);
      bMatched = matched[0].second.peer == host;
    }
  }
  const MasterServer::Counters& counters = server().getCounters();
  std::printf(
      "storm: %llu forged registrations over %d s; table full: %s; let go: %llu; refused: %llu; "
      "host kept: %s; matched: %s\n",
      static_cast<unsigned long long>(forged), SECONDS, bFullSeen ? "yes" : "no",
      static_cast<unsigned long long>(counters.displaced), static_cast<unsigned long long>(counters.refused),
      bHostKept ? "yes" : "no", bMatched ? "yes" : "no");
  EXPECT_TRUE(bFullSeen) << "the storm fills the table";
  EXPECT_TRUE(bHostKept);
  EXPECT_TRUE(bMatched);
  EXPECT_EQ(0u, counters.refused) << "a forged source always finds a game with a single heartbeat to replace";
}

TEST_F(MasterServerTest, TwoPublicWaitersAreMatchedAndTheEarlierOneHosts) {
  Heartbeat first = waiting();
  first.location = Vector3f(0.0f, 1.0f, 0.0f);
  Heartbeat second = waiting();
  EXPECT_TRUE(notices(send(game(1), first)).empty());
  clock.advanceSeconds(1.0);
  const auto out = send(game(2), second);

  // The second's registration reply comes first, then its notice, then the first's.
  ASSERT_EQ(3u, out.size());
  EXPECT_EQ(game(2), out[0].to);
  EXPECT_EQ(game(2), out[1].to);
  EXPECT_EQ((Bytes{0x03, 0x00,                            // kind 3, bHostHere clear
                   0x01, 0x00, 0x00, 0x0A, 0x41, 0x9C,    // 10.0.0.1:40001
                   0x00, 0x00, 0x00, 0x3C, 0x00, 0x00}),  // (0, 1, 0)
            out[1].bytes);
  EXPECT_EQ(game(1), out[2].to);
  EXPECT_EQ((Bytes{0x03, 0x01,                            // kind 3, bHostHere set
                   0x02, 0x00, 0x00, 0x0A, 0x42, 0x9C,    // 10.0.0.2:40002
                   0x00, 0x00, 0x00, 0x00, 0x00, 0xBC}),  // the unset location (0, 0, -1)
            out[2].bytes);
  EXPECT_TRUE(logHas("Matched 10.0.0.1:40001 (hosts) with 10.0.0.2:40002 (joins)"));

  // Both have left the waiting pool: a third waits alone.
  EXPECT_TRUE(notices(send(game(3), waiting())).empty());
}

TEST_F(MasterServerTest, FriendsMeetOnlyFriendsWithTheSameKeyword) {
  struct Case {
    bool bFriendsA;
    UString keywordA;
    bool bFriendsB;
    UString keywordB;
    bool bMatched;
  };
  const Case cases[] = {
      {true, u"Rooster", true, u"Rooster", true},
      {true, u"Rooster", true, u"rooster", false},
      {true, u"Rooster", true, u"Rooster ", false},
      {true, u"", true, u"", true},
      {true, u"", false, u"", false},
      {false, u"Rooster", false, u"Other", true},  // a public game's keyword plays no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bFriendsA << c.bFriendsB << " " << c.keywordA.size() << c.keywordB.size());
    core.reset();
    Heartbeat a = waiting();
    a.bFriendsGame = c.bFriendsA;
    a.keyword = c.keywordA;
    Heartbeat b = waiting();
    b.bFriendsGame = c.bFriendsB;
    b.keyword = c.keywordB;
    send(game(1), a);
    EXPECT_EQ(c.bMatched ? 2u : 0u, notices(send(game(2), b)).size());
  }
}

TEST_F(MasterServerTest, AHostWithRoomGoesBeforeAWaiterAndAFullHostIsSkipped) {
  Heartbeat earlier = waiting();
  earlier.location = along(0.0);
  Heartbeat full = hosting(4);
  full.location = along(0.0);
  send(game(1), full);
  EXPECT_TRUE(notices(send(game(2), earlier)).empty()) << "a full host has no room";
  Heartbeat room = hosting(3);
  room.location = along(3000.0, true);  // farther than the waiter, but a host
  send(game(3), room);

  const auto matched = notices(send(game(4), waiting()));
  ASSERT_EQ(2u, matched.size());
  EXPECT_EQ(game(4), matched[0].first);
  EXPECT_FALSE(matched[0].second.bHostHere);
  EXPECT_EQ(game(3), matched[0].second.peer);
  EXPECT_EQ(game(3), matched[1].first);
  EXPECT_TRUE(matched[1].second.bHostHere);
  EXPECT_EQ(game(4), matched[1].second.peer);

  // The host's last heartbeat left it one place, now promised: the next waiter meets the earlier one.
  const auto next = notices(send(game(5), waiting()));
  ASSERT_EQ(2u, next.size());
  EXPECT_EQ(game(2), next[0].second.peer);
  // A heartbeat with the count it now has gives the host room again.
  send(game(3), hosting(3));
  EXPECT_EQ(game(3), notices(send(game(6), waiting())).at(0).second.peer);
}

// A game announces hosting only after its registration: a host that has shown one heartbeat alone
// is taken only when no host that has shown two has room.
TEST_F(MasterServerTest, AHostThatHasShownASecondHeartbeatGoesFirst) {
  Heartbeat once = hosting(1);
  once.location = along(0.0);
  send(game(1), once);
  Heartbeat twice = hosting(1);
  twice.location = along(3000.0, true);  // farther than the other
  send(game(2), twice);
  clock.advanceSeconds(1.0);
  send(game(2), twice);
  for (int n = 3; n <= 6; ++n) {
    Heartbeat waiter = waiting();
    waiter.location = along(0.0);
    const auto matched = notices(send(game(n), waiter));
    ASSERT_EQ(2u, matched.size());
    EXPECT_EQ(n < 6 ? game(2) : game(1), matched[0].second.peer) << "waiter " << n;
  }
}

// A place promised to a player that has shown one heartbeat (a forged one never shows more) goes
// back after a second and a half while the host has room beside it; once every place of the host is
// promised, and for a player that has shown two, each waits for the host's word.
TEST_F(MasterServerTest, APromisedPlaceGoesBackSoonOnlyWhenItsPlayerShowedASingleHeartbeatAndLeftRoom) {
  send(game(1), hosting(2));
  clock.advanceSeconds(1.0);
  send(game(1), hosting(2));
  auto sentToTheHost = [&](int n, const Heartbeat& heartbeat) {
    const auto matched = notices(send(game(n), heartbeat));
    return !matched.empty() && matched[0].second.peer == game(1);
  };
  ASSERT_TRUE(sentToTheHost(2, waiting())) << "one of the host's two places is promised";
  clock.advanceSeconds(MasterServer::UNPROVEN_JOIN_SECONDS);
  EXPECT_TRUE(sentToTheHost(3, waiting()));
  EXPECT_TRUE(sentToTheHost(4, waiting())) << "the first place came back, and the second is promised last";
  clock.advanceSeconds(10.0);
  EXPECT_FALSE(sentToTheHost(5, waiting())) << "the host may be full: both places wait for its heartbeat";

  // Game 5 still waits; at its second heartbeat the host has room again, promised to it for good.
  send(game(1), hosting(2));
  Heartbeat again = waiting();
  again.bReplyRequested = false;
  EXPECT_TRUE(sentToTheHost(5, again));
  clock.advanceSeconds(10.0);
  EXPECT_TRUE(sentToTheHost(6, waiting())) << "the host's other place";
  EXPECT_FALSE(sentToTheHost(7, waiting())) << "game 5's place waits for the host's heartbeat";
}

// A host with one place left whose player was matched on its first heartbeat may be full now, and a
// full host sends no heartbeat: no later player is sent there until the host says it has room, nor
// after it has expired.
TEST_F(MasterServerTest, AHostFilledByAPlayerMatchedOnItsFirstHeartbeatIsNotOfferedAgain) {
  settings.interval = 30.0;
  send(game(1), hosting(3));
  clock.advanceSeconds(30.0);
  send(game(1), hosting(3));
  const auto first = notices(send(game(2), waiting()));
  ASSERT_EQ(2u, first.size());
  EXPECT_EQ(game(1), first[0].second.peer);
  int sentToTheFullHost = 0;
  for (int n = 3; n <= 60; ++n) {
    clock.advanceSeconds(2.0);
    for (const auto& [to, notice] : notices(send(game(n), waiting())))
      sentToTheFullHost += to == game(n) && notice.peer == game(1);
  }
  EXPECT_EQ(0, sentToTheFullHost);
  EXPECT_EQ(nullptr, server().findGame(game(1))) << "the silent host has expired";
  // A host whose player never came says so at its next heartbeat.
  send(game(1), hosting(3));
  EXPECT_EQ(game(1), notices(send(game(61), waiting())).at(0).second.peer);
}

// Every match notice puts the host's next heartbeat five seconds off: a waiter every four seconds
// (forged ones, each from another address) would silence it for good. The host is not expired while
// the heartbeat a notice put off may be on its way, and once its heartbeat is overdue every place
// promised to it is held: when all are, it gets no notice and its heartbeat comes.
TEST_F(MasterServerTest, AHostReceivingNoticesIsNotExpiredForTheHeartbeatsTheyPutOff) {
  settings.interval = 30.0;
  const NetAddress host = game(1);
  double nextHostHeartbeat = 0.0;
  int hostHeartbeats = 0, noticesToTheHost = 0;
  bool bExpired = false;
  for (int second = 0; second <= 300; ++second) {
    if (second > 0) clock.advanceSeconds(1.0);
    if (second <= 1 || second >= nextHostHeartbeat) {
      send(host, hosting(1));
      nextHostHeartbeat = second + settings.interval;
      hostHeartbeats += second > 60;
    }
    if (second >= 60 && second % 4 == 0) {
      for (const auto& [to, notice] : notices(send(game(1000 + second), waiting()))) {
        if (to != host) continue;
        ++noticesToTheHost;
        nextHostHeartbeat = second + MasterServer::NOTICE_HEARTBEAT_DELAY;
      }
    }
    server().expireGames();
    bExpired = bExpired || !server().findGame(host);
  }
  EXPECT_FALSE(bExpired);
  EXPECT_FALSE(logHas("Expired 10.0.0.1:40001"));
  EXPECT_GT(noticesToTheHost, 20);
  EXPECT_GT(hostHeartbeats, 5) << "the notices stop as the host's places are held, and its heartbeat comes";
}

// One forged waiting heartbeat a second, each from another address, beside a real host that has
// heartbeated twice and real players who come one every five seconds: every forged one is sent to
// the host while it has room, and one that takes the host's last place holds it until the host's
// next heartbeat, yet at least half the real players find a place and the host stays registered.
// The host behaves as the game does: its heartbeat follows a match notice by five seconds and a
// join or a leave by one, and a full host sends none. Each real player joins a second after its
// notice and plays for six.
TEST_F(MasterServerTest, ForgedWaitingHeartbeatsLeaveTheRealHostToTheRealPlayers) {
  constexpr int TICKS_PER_SECOND = 10;
  constexpr int REAL_PLAYERS = 16;
  const NetAddress host(0x7f000001, 40001);
  std::int32_t players = 1;
  double nextHostHeartbeat = 0.0;
  std::vector<double> joins, leaves;
  int gotTheHost = 0, forgedSentToTheHost = 0;
  auto watch = [&](const std::vector<MasterServer::Outgoing>& out, double time) {
    for (const auto& [to, notice] : notices(out))
      if (to == host) nextHostHeartbeat = time + 5.0;
  };
  for (int tick = 0; tick <= TICKS_PER_SECOND * (10 + 5 * REAL_PLAYERS); ++tick) {
    const double time = static_cast<double>(tick) / TICKS_PER_SECOND;
    if (tick > 0) clock.advanceNanoseconds(1000000000 / TICKS_PER_SECOND);
    for (std::vector<double>* events : {&joins, &leaves}) {
      const auto due = std::erase_if(*events, [&](double at) { return at <= time; });
      players += static_cast<std::int32_t>(due) * (events == &joins ? 1 : -1);
      if (due > 0) nextHostHeartbeat = time + 1.0;
    }
    if (tick < 2 * TICKS_PER_SECOND ? tick % TICKS_PER_SECOND == 0 : time > nextHostHeartbeat && players < 4) {
      send(host, hosting(players));
      nextHostHeartbeat = time + settings.interval;
    }
    if (tick >= 2 * TICKS_PER_SECOND && tick % TICKS_PER_SECOND == TICKS_PER_SECOND / 2) {
      const NetAddress forged(0x0b000000u + static_cast<std::uint32_t>(tick), 23006);
      const auto out = send(forged, waiting());
      for (const auto& [to, notice] : notices(out)) forgedSentToTheHost += to == forged && notice.peer == host;
      watch(out, time);
    }
    const int real = tick / TICKS_PER_SECOND - 4;
    if (real >= 0 && real % 5 == 0 && real / 5 < REAL_PLAYERS && tick % TICKS_PER_SECOND == 3 + real / 5 % 7) {
      const NetAddress player = game(real / 5 + 1);
      const auto out = send(player, waiting());
      for (const auto& [to, notice] : notices(out)) {
        if (to != player || notice.peer != host) continue;
        ++gotTheHost;
        joins.push_back(time + 1.0);
        leaves.push_back(time + 7.0);
      }
      watch(out, time);
    }
  }
  std::printf("forged waiters: %d sent to the real host; real players who got it: %d of %d\n", forgedSentToTheHost,
              gotTheHost, REAL_PLAYERS);
  EXPECT_GT(forgedSentToTheHost, REAL_PLAYERS) << "the forged heartbeats did reach the host";
  EXPECT_GE(gotTheHost, REAL_PLAYERS / 2);
  EXPECT_NE(nullptr, server().findGame(host));
}

TEST_F(MasterServerTest, ADoNotMatchGameIsNeverPairedWhileRegisteringButIsFoundOnceItHosts) {
  Heartbeat alone = waiting();
  alone.bDoNotMatch = true;
  send(game(1), alone);
  Heartbeat waiter = waiting();
  EXPECT_TRUE(notices(send(game(2), waiter)).empty());
  clock.advanceSeconds(1.0);
  EXPECT_TRUE(notices(send(game(1), alone)).empty()) << "its own heartbeats do not match it either";

  Heartbeat hosted = hosting(1);
  hosted.bDoNotMatch = true;
  send(game(1), hosted);
  waiter.bReplyRequested = false;
  const auto matched = notices(send(game(2), waiter));
  ASSERT_EQ(2u, matched.size());
  EXPECT_EQ(game(1), matched[0].second.peer);
  EXPECT_FALSE(matched[0].second.bHostHere);
}

TEST_F(MasterServerTest, SearchRangesMustBothReach) {
  struct Case {
    double km;
    std::int32_t rangeA, rangeB;
    bool bUnsetA;
    bool bMatched;
  };
  const Case cases[] = {
      {1500.0, 0, 0, false, true},  {2500.0, 0, 0, false, false},  {2500.0, 0, 1, false, false},
      {2500.0, 1, 0, false, false}, {2500.0, 1, 1, false, true},   {7000.0, 1, 2, false, false},
      {7000.0, 2, 2, false, true},  {19000.0, 2, 2, false, true},  {19000.0, 0, 0, true, true},
      {500.0, -1, 0, false, true},  {2500.0, -1, 2, false, false}, {7000.0, 9, 9, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.km << " km, ranges " << c.rangeA << " and " << c.rangeB);
    core.reset();
    Heartbeat a = waiting();
    a.searchRange = c.rangeA;
    a.location = c.bUnsetA ? Vector3f(0.0f, 0.0f, -1.0f) : along(0.0);
    Heartbeat b = waiting();
    b.searchRange = c.rangeB;
    b.location = along(c.km);
    send(game(1), a);
    EXPECT_EQ(c.bMatched ? 2u : 0u, notices(send(game(2), b)).size());
  }
}

TEST_F(MasterServerTest, TiesGoToTheNearestThenTheSameLanguageThenTheLongestWait) {
  struct Host {
    double km;
    bool bNorth;
    bool bUnset;
    std::uint8_t language;
  };
  struct Case {
    const char* what;
    Host first, second;  // registered in this order
    int expected;        // 1 or 2
  };
  const Case cases[] = {
      {"nearer", {1500.0, false, false, 1}, {500.0, true, false, 1}, 2},
      {"known before unset", {0.0, false, true, 1}, {1500.0, true, false, 1}, 2},
      {"same language", {1000.0, false, false, 2}, {1000.0, true, false, 1}, 2},
      {"longest wait", {1000.0, false, false, 1}, {1000.0, true, false, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core.reset();
    int n = 1;
    for (const Host& host : {c.first, c.second}) {
      Heartbeat heartbeat = hosting(1);
      heartbeat.location = host.bUnset ? Vector3f(0.0f, 0.0f, -1.0f) : along(-host.km, host.bNorth);
      heartbeat.language = host.language;
      send(game(n++), heartbeat);
      clock.advanceSeconds(1.0);
    }
    Heartbeat waiter = waiting();
    waiter.location = along(0.0);
    waiter.language = 1;
    const auto matched = notices(send(game(3), waiter));
    ASSERT_EQ(2u, matched.size());
    EXPECT_EQ(game(c.expected), matched[0].second.peer);
  }
}

TEST_F(MasterServerTest, APairIsNotMatchedAgainWithinOneInterval) {
  settings.interval = 30.0;
  send(game(1), waiting());
  ASSERT_EQ(2u, notices(send(game(2), waiting())).size());
  // Both notices were lost: each heartbeats again as a waiter.
  Heartbeat again = waiting();
  again.bReplyRequested = false;
  clock.advanceSeconds(10.0);
  EXPECT_TRUE(notices(send(game(1), again)).empty());
  EXPECT_TRUE(notices(send(game(2), again)).empty());
  clock.advanceSeconds(21.0);
  // This time the earlier one's heartbeat finds the other, and it still hosts.
  const auto matched = notices(send(game(1), again));
  ASSERT_EQ(2u, matched.size());
  EXPECT_EQ(game(2), matched[0].first);
  EXPECT_FALSE(matched[0].second.bHostHere);
  EXPECT_EQ(game(1), matched[1].first);
  EXPECT_TRUE(matched[1].second.bHostHere);
}

TEST_F(MasterServerTest, GamesExpireAfterThreeSilentIntervals) {
  settings.interval = 30.0;
  send(game(1), hosting(1));
  send(game(2), hosting(1));
  clock.advanceSeconds(60.0);
  send(game(2), hosting(2));
  clock.advanceSeconds(30.0);
  server().expireGames();
  EXPECT_NE(nullptr, server().findGame(game(1))) << "exactly three intervals is not yet too long";
  clock.advanceSeconds(0.5);
  server().expireGames();
  EXPECT_EQ(nullptr, server().findGame(game(1)));
  EXPECT_NE(nullptr, server().findGame(game(2)));
  EXPECT_TRUE(logHas("Expired 10.0.0.1:40001"));
  EXPECT_EQ(1u, server().getCounters().expired);
  // An expired host is not offered to a waiter.
  clock.advanceSeconds(60.0);
  server().expireGames();
  EXPECT_TRUE(notices(send(game(3), waiting())).empty());
}

TEST_F(MasterServerTest, UnregisterRemovesTheGame) {
  send(game(1), hosting(1));
  Bytes unregister = {0xFB, 0xFC, 0xFD, 0xFE, 0x04};
  Bytes withTail = unregister;
  withTail.push_back(0);
  EXPECT_TRUE(send(game(1), withTail).empty());
  EXPECT_NE(nullptr, server().findGame(game(1))) << "an unregister with bytes after it is malformed";
  EXPECT_TRUE(send(game(2), unregister).empty());
  EXPECT_NE(nullptr, server().findGame(game(1))) << "another address unregisters nothing here";
  EXPECT_TRUE(send(game(1), unregister).empty());
  EXPECT_EQ(nullptr, server().findGame(game(1)));
  EXPECT_TRUE(notices(send(game(3), waiting())).empty());
}

TEST_F(MasterServerTest, BadDatagramsAreDroppedAndCounted) {
  const Bytes good = encode(waiting());
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes longer = good;
  longer.push_back(0);
  Bytes wrongMarker = good;
  wrongMarker[0] = 0xFA;
  Bytes otherKind = good;
  otherKind[4] = 0x03;
  Heartbeat longName = waiting();
  longName.keyword = UString(32, u'k');
  struct Case {
    const char* what;
    Bytes bytes;
    NetAddress from;
  };
  const Case cases[] = {
      {"empty", {}, game(1)},
      {"a probe", {0xFB, 0xFC, 0xFD, 0xFE}, game(1)},
      {"truncated", truncated, game(1)},
      {"longer", longer, game(1)},
      {"another marker", wrongMarker, game(1)},
      {"a master-server kind", otherKind, game(1)},
      {"a keyword over the limit", encode(longName), game(1)},
      {"oversized", Bytes(MasterServer::MAX_DATAGRAM + 1, 0xFB), game(1)},
      {"from port 0", good, NetAddress(0x0a000001, 0)},
      {"from the broadcast address", good, NetAddress(NetAddress::BROADCAST, 40000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t dropped = server().getCounters().dropped();
    EXPECT_TRUE(send(c.from, c.bytes).empty());
    EXPECT_EQ(dropped + 1, server().getCounters().dropped());
  }
  EXPECT_EQ(0u, server().getGameCount());
  const MasterServer::Counters& counters = server().getCounters();
  EXPECT_EQ(7u, counters.malformed);
  EXPECT_EQ(1u, counters.oversized);
  EXPECT_EQ(2u, counters.unreachable);
}

TEST_F(MasterServerTest, EachAddressHasABudgetOfDatagramsASecond) {
  const NetAddress otherPort(game(1).getAddress(), 50000);
  int answered = 0;
  for (int i = 0; i < 25; ++i) answered += send(i % 2 ? game(1) : otherPort, waiting()).empty() ? 0 : 1;
  EXPECT_EQ(20, answered) << "the ports of one host share its budget";
  EXPECT_EQ(5u, server().getCounters().overBudget);
  EXPECT_FALSE(send(game(2), waiting()).empty()) << "another host has its own";
  clock.advanceSeconds(0.5);
  answered = 0;
  for (int i = 0; i < 15; ++i) answered += send(game(1), waiting()).empty() ? 0 : 1;
  EXPECT_EQ(10, answered);
}

TEST_F(MasterServerTest, OneAddressHoldsABoundedNumberOfGames) {
  settings.maxGamesPerAddress = 3;
  settings.datagramsPerSecond = 1000.0;
  auto port = [](int n) { return NetAddress(game(1).getAddress(), static_cast<std::uint16_t>(50000 + n)); };
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(port(n), waiting()).at(0).bytes)->kind);
  const auto refused = send(port(3), waiting());
  ASSERT_EQ(1u, refused.size());
  EXPECT_EQ(MasterServerCodec::ERROR_REPLY, decode(refused[0].bytes)->kind);
  EXPECT_EQ(nullptr, server().findGame(port(3)));
  EXPECT_TRUE(logHas("3 games registered from its address"));
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(port(0), waiting()).at(0).bytes)->kind)
      << "a game it holds goes on";
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(game(2), waiting()).at(0).bytes)->kind)
      << "another address has its own";
  // A game that leaves (or expires) gives its place back.
  send(port(1), Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04});
  EXPECT_EQ(MasterServerCodec::REGISTRATION_REPLY, decode(send(port(3), waiting()).at(0).bytes)->kind);
}

TEST_F(MasterServerTest, AfterTheClockJumpsNoGameIsMatchedWithOneThatHasExpired) {
  settings.interval = 5.0;
  send(game(1), hosting(1));
  // Past the host's expiry, with nothing run in between: the waiter must not be sent to it.
  clock.advanceSeconds(25.5);
  const auto out = send(game(2), waiting());
  EXPECT_TRUE(notices(out).empty());
  EXPECT_EQ(nullptr, server().findGame(game(1)));
  EXPECT_EQ(1u, server().getCounters().expired);
}

TEST_F(MasterServerTest, OutsideTextIsEscapedInTheLog) {
  Heartbeat heartbeat = waiting();
  heartbeat.gameName = u"Bad\nline\x1b[2J\"\\";
  send(game(1), heartbeat);
  EXPECT_TRUE(logHas("game \"Bad\\x0aline\\x1b[2J\\\"\\\\\""));
  for (const std::string& line : log)
    for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
  EXPECT_EQ("a\\u202eb", MasterServer::escapeForLog(u"a\u202eb"));
}

}  // namespace
