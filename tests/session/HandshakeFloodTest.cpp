// The game's session over loopback UDP while strangers flood the server with CONNECTs: two players
// in a four-node game play on undisturbed, and a third who starts to join during the flood gets in.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "net/Client.h"
#include "net/NetConnection.h"
#include "platform/UdpSocket.h"
#include "session/MyRootObject.h"
#include "support/NetTestSupport.h"
#include "support/ReplicationWorld.h"
#include "support/SessionHarness.h"

namespace {

class HandshakeFloodTest : public sessiontest::SessionHarness {
 protected:
  HandshakeFloodTest() { options.bEmulateLocalhost = false; }

  // A socket bound to the address on a port of its own.
  static platform::UdpSocket boundTo(std::uint32_t address) {
    platform::UdpSocket socket;
    EXPECT_EQ(0, socket.open());
    EXPECT_EQ(0, socket.setNonBlocking());
    EXPECT_EQ(0, socket.bind({address, 0}));
    return socket;
  }

  bool hasJoined(Client& client) {
    if (client.nodes.empty()) return false;
    const auto hostID = static_cast<std::int32_t>(client.hostUID);
    return root(server()) && root(client) && root(server())->findPlayerInfoByHostID(hostID) &&
           root(client)->findPlayerInfoByHostID(hostID);
  }
};

// The flood runs for 15 s: a CONNECT as a client writes it, replayed from 200 ports of the players'
// own address, and the same from 200 forged addresses of 127/8, each sending one every tenth of a
// second (4,000 a second in all). The third player starts to join 2 s in. Every second of it is the
// session's own clock, one frame a sixtieth of a second.
TEST_F(HandshakeFloodTest, AThirdPlayerJoinsWithinThreeSecondsAndTheWorldsStayAlike) {
  join(u"Ann");
  join(u"Bob");
  ASSERT_EQ(2u, server().nodes.size());
  ASSERT_EQ(4, server().maxNodes);

  constexpr int SOURCES = 200;
  constexpr int FRAMES_PER_SECOND = 60;
  constexpr int FLOOD_FRAMES = 15 * FRAMES_PER_SECOND;
  constexpr int JOIN_FRAME = 2 * FRAMES_PER_SECOND;
  constexpr int EVERY = FRAMES_PER_SECOND / 10;  // each source sends every sixth frame
  std::vector<platform::UdpSocket> flood;
  for (int i = 0; i < SOURCES; ++i) flood.push_back(boundTo(NetAddress::LOOPBACK));
  for (int i = 0; i < SOURCES; ++i) flood.push_back(boundTo(0x7f010000u + static_cast<std::uint32_t>(i) * 7 + 1));
  const nettest::Bytes replayed = nettest::connectDatagram(reptest::BUILD, reptest::VERSION, u"Flood");
  const NetAddress target = server().connection->address;

  int frame = 0;
  int sent = 0;
  bool bFlooding = true;
  std::size_t mostHalfOpen = 0;
  std::size_t mostNodes = 0;
  beforeFrame = [&] {
    if (bFlooding) {
      for (std::size_t i = static_cast<std::size_t>(frame % EVERY); i < flood.size(); i += EVERY) {
        EXPECT_EQ(0, flood[i].sendTo(replayed.data(), replayed.size(), {target.getAddress(), target.getPort()}));
        ++sent;
      }
    }
    mostHalfOpen = std::max(mostHalfOpen, server().halfOpen.size());
    mostNodes = std::max(mostNodes, server().nodes.size());
    ++frame;
  };

  frames(JOIN_FRAME);
  EXPECT_TRUE(worldsIdentical()) << "two seconds into the flood";
  const int joinStart = frame;
  Client& cid = join(u"Cid");
  const int joinFrames = frame - joinStart;
  ASSERT_TRUE(hasJoined(cid));
  std::printf("flood: the third player was in after %d frames (%.2f s)\n", joinFrames,
              static_cast<double>(joinFrames) / FRAMES_PER_SECOND);
  EXPECT_LE(joinFrames, 3 * FRAMES_PER_SECOND);

  frames(FLOOD_FRAMES - frame);
  bFlooding = false;
  EXPECT_GT(sent, 15 * 4000 - 100) << "the whole flood went out";
  EXPECT_EQ(3u, server().nodes.size()) << "no place went to the flood";
  EXPECT_LE(mostNodes, 3u);
  EXPECT_LE(mostHalfOpen, static_cast<std::size_t>(NetHost::MAX_HALF_OPEN));
  for (Client* player : {&client(0), &client(1), &cid}) {
    EXPECT_EQ(NetRole::QUIT_NONE, player->quitReason);
    EXPECT_TRUE(hasJoined(*player));
  }
  frames(12);
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
