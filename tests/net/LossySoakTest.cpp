// A server and four clients over a link that loses a quarter of all datagrams and delays the rest
// by a latency with jitter, for a few seconds of game time on the manual clock: spawns, deletions,
// shared bodies, server calls and client requests (some on objects the server has just deleted)
// all the while. The protocol must hold every node and end with identical worlds.
//
// The run lasts SOAK_SECONDS seconds of game time when that variable is set (the long form, run
// on demand), else five.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/ServerSideScope.h"
#include "core/TextUtils.h"
#include "net/Node.h"
#include "support/ReplicationWorld.h"

namespace {

using namespace reptest;

constexpr double kLoss = 0.25;
constexpr double kLatency = 0.08;
constexpr double kJitter = 0.04;

double soakSeconds() {
  const char* text = std::getenv("SOAK_SECONDS");
  const double seconds = text ? std::atof(text) : 0.0;
  return seconds > 0.0 ? seconds : 5.0;
}

// Every thing of the role in UID order.
std::vector<Thing*> things(NetRole& role) {
  std::vector<Thing*> result;
  for (const auto& [uid, object] : role.objectMap)
    if (auto* t = dynamic_cast<Thing*>(object)) result.push_back(t);
  std::sort(result.begin(), result.end(), [](Thing* a, Thing* b) { return a->objectUID < b->objectUID; });
  return result;
}

TEST(LossySoak, FourClientsAtAQuarterLossKeepTheirNodesAndEndIdentical) {
  Session session;
  Server& server = *session.server;
  for (const char16_t* name : {u"Ann", u"Ben", u"Cid", u"Dee"}) session.addClient(name);
  auto emulate = [&](double loss) {
    server.connection->setEmulation(kLatency, kJitter, loss);
    for (auto& client : session.clients) client->connection->setEmulation(kLatency, kJitter, loss);
  };
  emulate(kLoss);
  ASSERT_TRUE(session.connectAll(1200)) << "joining through the lossy link";

  std::mt19937 random(15);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p; };
  auto pick = [&](const std::vector<Thing*>& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
  };
  Thing* box = container(server);
  std::int32_t deleted = 0;
  const int frames = static_cast<int>(soakSeconds() / FRAME);
  for (int frame = 0; frame < frames; ++frame) {
    std::vector<Thing*> serverThings = things(server);
    if (serverThings.size() < 40 && chance(0.2)) spawnOnServer(server, pick(serverThings), frame);
    if (chance(0.1)) asRole(server, [&] { SpawnChildRpc(pick(serverThings)).send(); });
    if (chance(0.2)) asRole(server, [&] { SetValueRpc(pick(serverThings), frame).send(); });
    serverThings = things(server);
    if (serverThings.size() > 10 && chance(0.08)) {
      // Never the container, and only a leaf, so that every other thing keeps its parent.
      Thing* victim = pick(serverThings);
      if (victim != box && !victim->firstChild) {
        asRole(server, [&] { victim->netDelete(); });
        deleted += 1;
      }
    }
    for (auto& client : session.clients) {
      std::vector<Thing*> clientThings = things(*client);
      if (!clientThings.empty() && chance(0.15))
        asRole(*client, [&] { RequestValueRpc(pick(clientThings), 1000 + frame).send(); });
    }
    session.frame();
  }
  // The traffic dies down: everything still in flight arrives through the same lossy link.
  session.settle(600);

  EXPECT_GT(deleted, 0);
  EXPECT_EQ(session.clients.size(), server.nodes.size()) << "no node timed out";
  EXPECT_EQ(0, server.malformedPackets);
  int lost = 0;
  for (auto& client : session.clients) {
    SCOPED_TRACE(toUtf8(client->playerName));
    EXPECT_EQ(1u, client->nodes.size());
    EXPECT_EQ(NetRole::QUIT_NONE, client->quitReason);
    EXPECT_EQ(0, client->malformedPackets);
    EXPECT_EQ(worldBytes(server), worldBytes(*client));
    EXPECT_TRUE(server.netRandom == client->netRandom);
    EXPECT_EQ(server.nextObjectUID, client->nextObjectUID);
    lost += client->connection->totals.packetsLost + client->connection->getCurrentStats().packetsLost;
  }
  EXPECT_GT(lost, 0) << "the link did lose datagrams";
}

}  // namespace
