// A server and client roles in one process replicate a small world, over the in-memory link and
// over loopback UDP, and end with identical worlds and generators.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/PlatformUtils.h"
#include "core/TextUtils.h"
#include "net/NetPlayback.h"
#include "support/ReplicationWorld.h"

namespace {

using namespace reptest;

// Every object's UID, class and (for things) value, in UID order.
std::vector<std::string> describeObjects(NetRole& role) {
  // Sorting makes the lists comparable whatever order objectMap gives its entries in.
  std::vector<std::int32_t> uids;
  for (const auto& entry : role.objectMap) uids.push_back(entry.first);
  std::sort(uids.begin(), uids.end());
  std::vector<std::string> result;
  for (std::int32_t uid : uids) {
    XafBase* object = role.findObject(uid);
    std::string line = std::to_string(uid) + " " + toUtf8(object->getClass()->getName());
    // Objects that are not a Thing, such as the root, get only UID and class.
    if (auto* t = dynamic_cast<Thing*>(object)) line += " " + std::to_string(t->value) + " " + toUtf8(t->name);
    result.push_back(line);
  }
  return result;
}

// The text lists come first because a mismatch there names the object, while worldBytes() only
// shows that something differs. Equal generators mean that both sides have made the same draws.
// Equal nextObjectUID values mean that the next object created in a shared body gets the same UID
// on both.
void expectSameWorld(Server& server, Client& client) {
  EXPECT_EQ(describeObjects(server), describeObjects(client)) << toUtf8(client.playerName);
  EXPECT_EQ(worldBytes(server), worldBytes(client)) << toUtf8(client.playerName);
  EXPECT_TRUE(server.netRandom == client.netRandom) << toUtf8(client.playerName);
  EXPECT_EQ(server.nextObjectUID, client.nextObjectUID);
}

// The parameter picks the link: true for the one in memory, false for UDP over loopback.
class Replication : public testing::TestWithParam<bool> {};

TEST_P(Replication, ServerAndClientsEndWithIdenticalWorlds) {
  Session session(GetParam());
  Server& server = *session.server;
  ASSERT_NE(nullptr, server.root);
  EXPECT_EQ(1, server.root->objectUID);
  Thing* box = container(server);
  ASSERT_NE(nullptr, box);

  Client& first = session.addClient(u"First");
  ASSERT_TRUE(session.connectAll());
  ASSERT_NE(nullptr, container(first));
  EXPECT_EQ(box->objectUID, container(first)->objectUID);
  // Exactly one call: a client that ran it again for later changes would show a higher count.
  EXPECT_EQ(1, container(first)->postConstructs) << "postConstructAll after the full state";
  expectSameWorld(server, first);
  auto* serverRoot = static_cast<TestRoot*>(server.root);
  EXPECT_EQ(std::vector<UString>{u"First"}, serverRoot->joined);
  EXPECT_NE(NetRandom::UNSEEDED, first.netRandom.index) << "the join reseeded every machine";

  // Server-only spawns, a shared body with random draws, values set by RPC.
  Thing* a = spawnOnServer(server, box, 11);
  // b is a child of a, so deleting or moving a would affect it as well.
  Thing* b = spawnOnServer(server, a, 22);
  Thing* spawned = nullptr;
  asRole(server, [&] {
    SpawnChildRpc(a).send();
    // send() has already run the body on the server when it returns, so the new object is the last
    // child of a, after b. The link converts to XafBase* first, and only that can be cast down to
    // Thing*.
    spawned = static_cast<Thing*>(static_cast<XafBase*>(a->lastChild));
    ClientNoteRpc(b, 5).send();
    ServerOnlyRpc(b).send();
  });
  ASSERT_NE(nullptr, spawned);
  session.settle();
  expectSameWorld(server, first);
  Thing* firstA = thing(first, a->objectUID);
  Thing* firstB = thing(first, b->objectUID);
  ASSERT_NE(nullptr, firstA);
  ASSERT_NE(nullptr, firstB);
  // Each entry is a body's name and the side it ran on, S or C, in order of running.
  EXPECT_EQ(std::vector<std::string>({"set:S", "server:S"}), b->bodies) << "the client note never runs on the server";
  EXPECT_EQ(std::vector<std::string>({"set:C", "note:C"}), firstB->bodies);
  EXPECT_EQ(22, firstB->value);
  EXPECT_EQ(5, firstB->lastNote);
  EXPECT_EQ(0, b->lastNote) << "the note ran on the client only";
  EXPECT_EQ(std::vector<std::string>({"set:S", "spawn:S"}), a->bodies);
  EXPECT_EQ(std::vector<std::string>({"set:C", "spawn:C"}), firstA->bodies);
  Thing* firstSpawned = thing(first, spawned->objectUID);
  ASSERT_NE(nullptr, firstSpawned);
  EXPECT_EQ(spawned->value, firstSpawned->value) << "shared draws agree";
  // The partner must be the client's own copy of a, found by its UID, since an address from the
  // server would mean nothing there.
  EXPECT_EQ(firstA, firstSpawned->partner);
  EXPECT_EQ(firstA, firstSpawned->getParentObject());

  // A client asks the server for a value; the server sends it to everyone.
  asRole(first, [&] { RequestValueRpc(firstB, 40).send(); });
  session.settle();
  EXPECT_EQ(40, b->value);
  EXPECT_EQ(40, firstB->value);
  // The request is the third entry after set and server, and its S shows that the client only sent
  // it.
  EXPECT_EQ("request:S", b->bodies[2]);

  // A late joiner receives the world as it stands.
  Client& late = session.addClient(u"Late");
  ASSERT_TRUE(session.connectAll());
  ASSERT_NE(nullptr, thing(late, spawned->objectUID));
  EXPECT_EQ(spawned->value, thing(late, spawned->objectUID)->value);
  // The reference to another object must also resolve within the late client's own world.
  EXPECT_EQ(thing(late, a->objectUID), thing(late, spawned->objectUID)->partner);
  EXPECT_TRUE(thing(late, b->objectUID)->bodies.empty()) << "a late joiner gets state, not history";

  // Deleting on the server removes the object and its UID everywhere; new spawns keep UIDs equal.
  const std::int32_t goneUID = spawned->objectUID;
  asRole(server, [&] {
    // spawned must not be used after this call, which is why its UID was copied first.
    spawned->netDelete();
    // Creating an object right after a deletion shows whether all machines handle the two in the
    // same order; otherwise UIDs or random draws would stop matching below.
    SpawnChildRpc(b).send();
  });
  Thing* c = spawnOnServer(server, box, 33);
  session.settle();
  for (Client* client : {&first, &late}) {
    EXPECT_EQ(nullptr, client->findObjectOrNull(goneUID));
    ASSERT_NE(nullptr, thing(*client, c->objectUID));
    expectSameWorld(server, *client);
  }
  EXPECT_EQ(0, server.malformedPackets);
  EXPECT_EQ(0, first.malformedPackets);
  EXPECT_EQ(0, late.malformedPackets);

  // A client that leaves is reported to the root.
  session.removeClient(late);
  // The server learns of the departure only through later frames, so the test waits until one node
  // is left.
  EXPECT_TRUE(session.runUntil([&] { return server.nodes.size() == 1; }));
  EXPECT_EQ(std::vector<UString>{u"Late"}, serverRoot->left);
}

INSTANTIATE_TEST_SUITE_P(Links, Replication, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "EmulatedLink" : "LoopbackUdp";
                         });

TEST(Replication, ARecordedSessionPlaysBackToTheSameWorld) {
  const UString path = getUserDataFolder() + u"replay.net";
  Bytes recordedWorld;
  NetRandom recordedRandom;
  {
    // The block ends the recording session before the file is opened for playback.
    Session session;
    Client& client = session.addClient(u"Recorder");
    // Recording starts before the connection is made, so the file also holds the first full state,
    // without which the later changes would have nothing to apply to.
    client.startRecording(path);
    ASSERT_TRUE(session.connectAll());
    Server& server = *session.server;
    Thing* a = spawnOnServer(server, container(server), 7);
    for (int i = 0; i < 3; ++i) {
      asRole(server, [&] { SpawnChildRpc(a).send(); });
      session.settle(10);
    }
    // Puts a deletion into the recording as well, so that playback has to remove objects and not
    // just create them.
    asRole(server, [&] { static_cast<Thing*>(static_cast<XafBase*>(a->firstChild))->netDelete(); });
    session.settle();
    recordedWorld = worldBytes(client);
    recordedRandom = client.netRandom;
    EXPECT_EQ(worldBytes(server), recordedWorld);
  }

  // This session lends its network, clock and a server that has no part in the recording. The
  // player is built by hand because addClient() is meant for clients that connect.
  Session viewer;
  auto player = std::make_unique<Client>(viewer.network, NetRole::GAME_PLAYBACK, BUILD, VERSION, u"Viewer", NET_TICK);
  player->connection = viewer.newConnection();
  player->bOwnsConnection = true;
  player->startPlayback(path);
  ASSERT_NE(nullptr, player->netPlayback);
  EXPECT_FALSE(player->netPlayback->bFinished);
  int frames = 0;
  // The limit turns a playback that never finishes into a failed check instead of an endless loop.
  for (; frames < 2000 && player->quitReason == NetRole::QUIT_NONE; ++frames) {
    viewer.frame();
    // The session does not know this player, so frame() cannot be relied on to tick it.
    player->tick(viewer.clock.getTime(), FRAME);
  }
  EXPECT_EQ(NetRole::QUIT_PLAYBACK_FINISHED, player->quitReason);
  EXPECT_EQ(recordedWorld, worldBytes(*player));
  EXPECT_TRUE(recordedRandom == player->netRandom);
  EXPECT_EQ(0, player->malformedPackets);
  EXPECT_TRUE(viewer.server->nodes.empty()) << "a playback never connects";
}

}  // namespace
