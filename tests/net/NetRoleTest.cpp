// The network role: registration, the tick schedule, the command stream it writes, and what it
// does with the commands a peer sends, good and bad.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/ErrorManager.h"
#include "core/Property.h"
#include "core/TextFormat.h"
#include "net/EngineCalls.h"
#include "net/Node.h"
#include "render/Camera.h"
#include "render/Quad.h"
#include "render/VertexBuffer.h"
#include "support/FatalText.h"
#include "support/LogCapture.h"
#include "support/NetTestSupport.h"
#include "support/ReplicationWorld.h"

namespace {

using namespace reptest;

// Each command starts with a 2-bit code. The code goes through a local because doBits takes a
// reference: the same call fills the variable when a packet is read.
void command(Packet& packet, NetRole::NetCommand code) {
  std::uint8_t bits = static_cast<std::uint8_t>(code);
  packet.doBits(bits, 2);
}

void classIndex(Packet& packet, std::int32_t index) { packet.doUInt(index); }

// The order is code, class, then the call's own fields. A reader needs the class before it can
// tell which fields follow.
void writeRpc(Packet& packet, RPC& rpc) {
  command(packet, NetRole::NetCommand::RPC);
  const RuntimeClass* record = rpc.getClass();
  packet.doClassID(record);
  rpc.serialize(packet);
}

// A received packet holding what the operations write, from the node.
std::unique_ptr<Packet> incoming(const std::function<void(Packet&)>& ops, Node* node = nullptr) {
  // The second packet is made to the written length, so a reader runs out of data where ops
  // stopped writing; the cut-short cases depend on that. The node stands for the sender and must
  // be set before a role processes the packet as coming from a peer.
  Packet written(PACKET_FILTER_1);
  ops(written);
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
  EXPECT_TRUE(written.appendTo(*packet));
  packet->rewindToRead();
  packet->node = node;
  return packet;
}

// Roles without any connection: the tests drive them by advancing the clock by hand or by feeding
// them packets. The clock starts at 50, yet roleTime counts from the role's own start, as the tick
// test shows with its 2.0 after two seconds.
class BareRoles : public testing::Test {
 protected:
  BareRoles() : network(clock) {}
  std::unique_ptr<NetRole> makeRole(bool bServer, double interval = 0.05) {
    return std::make_unique<NetRole>(network, NetRole::GAME_LOCAL, bServer, u"QX7", 3.85, u"Player", interval);
  }
  ManualNetClock clock{50.0};
  XafNetwork network;
};

TEST_F(BareRoles, RegistrationGivesUIDsInOrderAndGuardsTheRoot) {
  auto role = makeRole(true);
  NetRole* current = THEROLE;
  EXPECT_EQ(role.get(), current) << "a new role is current";
  // The counter's start varies between 2 and 257, leaving UID 1 to the root. It is set to 10 below
  // so that the UIDs handed out can be checked exactly.
  EXPECT_GE(role->nextObjectUID, 2);
  EXPECT_LE(role->nextObjectUID, 257);
  role->nextObjectUID = 10;

  auto* root = new XafBase;
  // UID 1 makes the object the root and the role's child. UID 0, used for a and b, asks for the
  // counter's next value: 10, then 11.
  role->registerObject(root, 1);
  EXPECT_EQ(root, role->root);
  EXPECT_EQ(role.get(), root->getParentObject()) << "the root is the role's child";
  auto* a = new XafBase;
  auto* b = new XafBase;
  role->registerObject(a, 0);
  role->registerObject(b, 0);
  EXPECT_EQ(10, a->objectUID);
  EXPECT_EQ(11, b->objectUID);
  EXPECT_EQ(b, role->findObject(11));

  // Each call breaks one rule of its own: a root already exists, a already holds UID 10, and
  // nothing was registered as 99.
  struct Fatal {
    const char* statement;
    std::function<void()> call;
  } fatals[] = {
      {"Statement: root == NULL", [&] { role->registerObject(new XafBase, 1); }},
      {"Statement: !o->isValidUID()", [&] { role->registerObject(a, 0); }},
      {"Could not find object ID 99", [&] { role->findObject(99); }},
  };
  for (const Fatal& f : fatals) EXPECT_THAT(fatalText(f.call), testing::HasSubstr(f.statement));

  // Unregistering takes the object out of the map and resets its UID to -1, which is why a second
  // attempt is fatal. The object itself lives on and now belongs to the test, which has to delete
  // it; a null argument is simply ignored.
  role->unregisterObject(b);
  EXPECT_EQ(-1, b->objectUID);
  EXPECT_EQ(nullptr, role->findObjectOrNull(11));
  EXPECT_THAT(fatalText([&] { role->unregisterObject(b); }), testing::HasSubstr("Statement: o->isValidUID()"));
  role->unregisterObject(nullptr);
  delete b;
  // The role deletes what is left, attached or not.
}

TEST_F(BareRoles, NetworkTicksFollowTheInterval) {
  auto role = makeRole(true, 0.1);
  std::vector<int> netTicks;
  // 120 frames of 1/60 s make 2 s, or about 20 intervals of 0.1 s. An interval is six frames long,
  // and rounding may move a network tick by one frame either way, hence the limits of 5 and 7.
  for (int frame = 0; frame < 120; ++frame) {
    clock.advance(1.0 / 60.0);
    role->tick(0.0, 0.0);
    if (role->bNetTick) netTicks.push_back(frame);
  }
  EXPECT_EQ(nullptr, NetRole::current()) << "no role is current between ticks";
  EXPECT_NEAR(20, static_cast<int>(netTicks.size()), 1);
  for (std::size_t i = 1; i < netTicks.size(); ++i) {
    EXPECT_GE(netTicks[i] - netTicks[i - 1], 5);
    EXPECT_LE(netTicks[i] - netTicks[i - 1], 7);
  }
  EXPECT_EQ(static_cast<int>(netTicks.size()), role->netTickCount);
  EXPECT_NEAR(2.0, role->roleTime, 1e-9);

  // A stall shorter than 100 intervals: one network tick, and the old phase.
  const double phase = std::fmod(role->nextNetTickTime, 0.1);
  // Three and a half intervals pass in one step. The missed ticks are skipped, not made up: the
  // next one lies at most one interval ahead and still on the old 0.1 s grid. A schedule due at
  // 2.1 when the time reaches 2.35 would go on at 2.4.
  clock.advance(0.35);
  role->tick(0.0, 0.0);
  EXPECT_TRUE(role->bNetTick);
  EXPECT_GT(role->nextNetTickTime, role->roleTime);
  EXPECT_LE(role->nextNetTickTime - role->roleTime, 0.1 + 1e-9);
  EXPECT_NEAR(phase, std::fmod(role->nextNetTickTime, 0.1), 1e-6);
  clock.advance(1.0 / 60.0);
  role->tick(0.0, 0.0);
  EXPECT_FALSE(role->bNetTick) << "no burst after a stall";

  // A stall of more than 100 intervals restarts the schedule from now.
  clock.advance(12.0);
  // 12 s are 120 intervals, past the limit of 100, so the old grid is given up and the next tick
  // is due exactly one interval from now.
  role->tick(0.0, 0.0);
  EXPECT_TRUE(role->bNetTick);
  EXPECT_DOUBLE_EQ(role->roleTime + 0.1, role->nextNetTickTime);
}

TEST_F(BareRoles, TheFullStateListsAllSpawnsBeforeAllCopies) {
  auto role = makeRole(true);
  auto* root = new RootObject;
  role->registerObject(root, 1);
  // 300 is registered and attached before 5, so the order of the children differs from the order
  // of the UIDs. The expected text below can then tell which of the two each part of the state
  // follows.
  for (std::int32_t uid : {300, 5}) {
    auto* object = new XafBase;
    role->registerObject(object, uid);
    root->addChild(object);
  }
  Packet packet(PACKET_FILTER_1);
  role->writeFullState(&packet);
  packet.rewindToRead();

  std::vector<std::string> read;
  // The first half holds one named spawn per object: code, class, UID. With all objects created
  // first, a copy may refer to a child whose own copy comes later.
  for (int i = 0; i < 3; ++i) {
    std::uint8_t code = 0;
    const RuntimeClass* record = nullptr;
    std::int32_t uid = 0;
    packet.doBits(code, 2);
    packet.doClassID(record);
    packet.doUInt(uid);
    read.push_back(std::to_string(code) + " " + (record ? toUtf8(record->getName()) : "?") + " " + std::to_string(uid));
  }
  // The second half holds one copy per object: code, UID, then a bit that says whether a child
  // list follows. The list has no count; UID 0 ends it, which works because no object can have
  // that UID.
  for (int i = 0; i < 3; ++i) {
    std::uint8_t code = 0, bHasChildren = 0;
    std::int32_t uid = 0;
    packet.doBits(code, 2);
    packet.doUInt(uid);
    packet.doBit(bHasChildren, 0);
    std::string line = std::to_string(code) + " " + std::to_string(uid);
    while (bHasChildren) {
      std::int32_t child = 0;
      packet.doUInt(child);
      line += " " + std::to_string(child);
      if (child == 0) break;
    }
    read.push_back(line);
  }
  // Spawns and copies go by ascending UID, while the child list keeps the order of attachment. "2
  // 1 300 5 0" reads as a copy of object 1 with the children 300 and 5 and the closing 0; the
  // other two have a clear bit and no list.
  EXPECT_EQ((std::vector<std::string>{"1 _04790976 1", "1 XafBase 5", "1 XafBase 300", "2 1 300 5 0", "2 5", "2 300"}),
            read);
  EXPECT_FALSE(packet.isMalformed());
  EXPECT_TRUE(packet.isAtEnd());
}

TEST_F(BareRoles, ASpawnTakesTheReceiversNextUID) {
  auto client = makeRole(false);
  client->nextObjectUID = 77;
  // Traced from a counter of 77: the first unnamed spawn takes 77, the named one takes 79 without
  // moving the counter, and the second unnamed one takes 78. That leaves the counter at 79. An
  // unnamed spawn carries no UID, so sender and receiver agree on it only while their counters do.
  auto packet = incoming([](Packet& p) {
    command(p, NetRole::NetCommand::SPAWNOBJ);
    classIndex(p, Thing::staticClass().index);
    command(p, NetRole::NetCommand::SPAWNNAMED);
    classIndex(p, Thing::staticClass().index);
    std::int32_t uid = 79;
    p.doUInt(uid);
    command(p, NetRole::NetCommand::SPAWNOBJ);
    classIndex(p, Thing::staticClass().index);
  });
  client->processPacket(*packet);
  EXPECT_EQ(0, client->malformedPackets);
  EXPECT_NE(nullptr, thing(*client, 77));
  EXPECT_NE(nullptr, thing(*client, 79));
  EXPECT_NE(nullptr, thing(*client, 78));
  EXPECT_EQ(79, client->nextObjectUID);
  EXPECT_EQ(3, client->countObjects());
}

TEST_F(BareRoles, QuitReasonsHaveTheirTexts) {
  // The text source puts the key into the text, so the comparison shows which key was asked for.
  network.setTextSource([](int key) { return formatString(u"text %d", key); });
  auto role = makeRole(false);
  // The position is the reason. Reasons 1 and 2 map to 645 and 644, in falling order, and 0, 5, 6
  // and 8 share the text 649.
  const int expected[] = {649, 645, 644, 646, 647, 649, 649, 648, 649};
  for (int reason = 0; reason <= 8; ++reason) {
    role->quitReason = reason;
    EXPECT_EQ(formatString(u"text %d", expected[reason]), role->getQuitReasonText()) << reason;
  }
}

// A server with one connected client and a thing b below the container.
class ConnectedSession : public testing::Test {
 protected:
  // The client connects before b is spawned, so b reaches it through the running session and not
  // with the first full state. clientB is the client's own object under the same UID; the two
  // pointers must not be mixed up between roles.
  void SetUp() override {
    client = &session.addClient(u"Guest");
    ASSERT_TRUE(session.connectAll());
    b = spawnOnServer(*session.server, container(*session.server), 3);
    session.settle();
    clientB = thing(*client, b->objectUID);
    ASSERT_NE(nullptr, clientB);
  }
  Server& server() { return *session.server; }
  // The server's node for the client. A packet given this node counts as sent by that client;
  // clientNode() is the opposite direction, the client's node for the server.
  Node* serverNode() { return server().nodes.front().get(); }
  Node* clientNode() { return client->nodes.front().get(); }

  Session session;
  Client* client = nullptr;
  Thing* b = nullptr;
  Thing* clientB = nullptr;
};

TEST_F(ConnectedSession, AServerRunsOnlyCallableServerCallsFromClients) {
  // A call that is not client-callable is read and skipped; the next one still runs.
  auto packet = incoming(
      [&](Packet& p) {
        ServerOnlyRpc notCallable(b);
        RequestValueRpc callable(b, 9);
        writeRpc(p, notCallable);
        writeRpc(p, callable);
      },
      serverNode());
  server().processPacket(*packet);
  // The first "set:S" was logged before this packet, when the fixture set b up. The accepted
  // request adds its own entry and then the set it triggers; the refused call leaves none.
  EXPECT_EQ(std::vector<std::string>({"set:S", "request:S", "set:S"}), b->bodies);
  EXPECT_EQ(9, b->value);
  // A refused call is well formed, so it has its own counter and does not cost the sender the rest
  // of the packet.
  EXPECT_EQ(1, server().refusedRPCs);
  EXPECT_EQ(0, server().malformedPackets);

  // Spawns and copies from a client are malformed.
  const std::int32_t objects = server().countObjects();
  // One packet per code, because a malformed command drops everything after it and would hide the
  // other two.
  for (auto code : {NetRole::NetCommand::SPAWNOBJ, NetRole::NetCommand::SPAWNNAMED, NetRole::NetCommand::COPYOBJ}) {
    auto bad = incoming(
        [&](Packet& p) {
          command(p, code);
          classIndex(p, Thing::staticClass().index);
          std::int32_t uid = 900;
          p.doUInt(uid);
        },
        serverNode());
    server().processPacket(*bad);
  }
  EXPECT_EQ(3, server().malformedPackets);
  EXPECT_EQ(objects, server().countObjects());
}

TEST_F(ConnectedSession, TheServerAsksTheCallWhetherThisClientMayMakeIt) {
  Client& intruder = session.addClient(u"Intruder");
  ASSERT_TRUE(session.connectAll());
  Thing* intruderB = thing(intruder, b->objectUID);
  ASSERT_NE(nullptr, intruderB);
  // Both clients hold a copy of b and send the same kind of call, so only the sender can make the
  // difference. The count of refusals matters here: the value alone could also be 55 because the
  // second request had overwritten the first.
  asRole(intruder, [&] { RequestValueRpc(intruderB, 66).send(); });
  asRole(*client, [&] { RequestValueRpc(clientB, 55).send(); });
  session.settle();
  EXPECT_EQ(55, b->value);
  EXPECT_EQ(1, server().refusedRPCs);
}

// The writer also gets the receiving role, so that a case can build on its live state, as the UID
// counter case does with the root's score.
struct BadPacket {
  const char* what;
  std::function<void(Packet&, NetRole&)> write;
};

// Every case goes to the same client, one packet each. A case passes if it adds exactly one
// malformed packet and leaves the client's world byte for byte as it was, so no case can disturb
// the next one.
TEST_F(ConnectedSession, BadCommandsFromTheServerDropThePacket) {
  Client& c = *client;
  const std::int32_t thingClass = Thing::staticClass().index;
  const std::int32_t boxUID = container(c)->objectUID;
  const std::int32_t bUID = b->objectUID;
  // Starts a call by hand, without an RPC object, so that the fields after it can be wrong or
  // absent. The target's UID comes first, then the arguments.
  auto rpcCommand = [](Packet& p, const RuntimeClass& record) {
    command(p, NetRole::NetCommand::RPC);
    classIndex(p, record.index);
  };
  auto uid = [](Packet& p, std::int32_t value) { p.doUInt(value); };
  const BadPacket cases[] = {
      {"copy of an unknown UID", [&](Packet& p, NetRole&) { command(p, NetRole::NetCommand::COPYOBJ), uid(p, 4242); }},
      {"class index out of range",
       [&](Packet& p, NetRole&) { command(p, NetRole::NetCommand::SPAWNOBJ), classIndex(p, 5000); }},
      {"spawn of an RPC class",
       [&](Packet& p, NetRole&) {
         // The index is valid and belongs to a registered class, so the range check lets it
         // through and the kind of class has to be what refuses it.
         command(p, NetRole::NetCommand::SPAWNOBJ), classIndex(p, SetValueRpc::staticClass().index);
       }},
      {"spawn of a class without factory",
       [&](Packet& p, NetRole&) {
         command(p, NetRole::NetCommand::SPAWNOBJ), classIndex(p, Property::staticClass().index);
       }},
      // Classes with a factory that the server never replicates: a quad, a vertex buffer, a
      // camera. Building them from outside would break their own invariants. (Plain engine
      // objects are replicated: they are the containers of the game's world.)
      {"spawn of a class that is not replicated",
       [&](Packet& p, NetRole&) {
         command(p, NetRole::NetCommand::SPAWNOBJ), classIndex(p, Quad::staticClass().index);
       }},
      {"named spawn of a class that is not replicated",
       [&](Packet& p, NetRole&) {
         // 5000 is not a UID in use here, which leaves the class as the reason for refusal.
         command(p, NetRole::NetCommand::SPAWNNAMED), classIndex(p, VertexBuffer::staticClass().index), uid(p, 5000);
       }},
      {"spawn of a camera",
       [&](Packet& p, NetRole&) {
         command(p, NetRole::NetCommand::SPAWNOBJ), classIndex(p, Camera::staticClass().index);
       }},
      {"named spawn of a UID in use",
       [&](Packet& p, NetRole&) {
         command(p, NetRole::NetCommand::SPAWNNAMED), classIndex(p, thingClass), uid(p, bUID);
       }},
      {"named spawn of UID 0",
       [&](Packet& p, NetRole&) { command(p, NetRole::NetCommand::SPAWNNAMED), classIndex(p, thingClass), uid(p, 0); }},
      {"a second root",
       [&](Packet& p, NetRole&) { command(p, NetRole::NetCommand::SPAWNNAMED), classIndex(p, thingClass), uid(p, 1); }},
      {"call of a class that is no RPC",
       [&](Packet& p, NetRole&) { rpcCommand(p, Thing::staticClass()), uid(p, bUID); }},
      {"call on an unknown object",
       [&](Packet& p, NetRole&) { rpcCommand(p, SetValueRpc::staticClass()), uid(p, 4242); }},
      {"call without a target",
       [&](Packet& p, NetRole&) { rpcCommand(p, SetValueRpc::staticClass()), uid(p, 0), uid(p, 1); }},
      {"call on an object of another class",
       [&](Packet& p, NetRole&) { rpcCommand(p, SetValueRpc::staticClass()), uid(p, 1), uid(p, 1); }},
      {"call cut short", [&](Packet& p, NetRole&) { rpcCommand(p, SetValueRpc::staticClass()), uid(p, bUID); }},
      {"adding a parent below its child",
       [&](Packet& p, NetRole&) { rpcCommand(p, AddChildRpc::staticClass()), uid(p, bUID), uid(p, boxUID); }},
      {"adding the root",
       [&](Packet& p, NetRole&) { rpcCommand(p, AddChildRpc::staticClass()), uid(p, bUID), uid(p, 1); }},
      {"adding a child that has a parent",
       [&](Packet& p, NetRole&) { rpcCommand(p, AddChildRpc::staticClass()), uid(p, 1), uid(p, bUID); }},
      {"removing a child of another parent",
       [&](Packet& p, NetRole&) { rpcCommand(p, RemoveChildRpc::staticClass()), uid(p, 1), uid(p, bUID); }},
      {"destroying nothing",
       [&](Packet& p, NetRole&) { rpcCommand(p, DestroyObjectRpc::staticClass()), uid(p, 1), uid(p, 0); }},
      {"a child list naming the root",
       [&](Packet& p, NetRole&) {
         // A copy of the root whose child list is the root itself. The closing 0 is there, so the
         // list is complete and only the entry is wrong.
         command(p, NetRole::NetCommand::COPYOBJ), uid(p, 1);
         std::uint8_t bit = 1;
         p.doBit(bit, 0);
         uid(p, 1), uid(p, 0);
       }},
      {"a UID counter of 0",
       [&](Packet& p, NetRole& role) {
         // Everything up to the last field is valid and repeats the client's present state: the
         // container as only child, then the current score. Just the closing UID counter is bad,
         // since 0 can never be given to an object.
         command(p, NetRole::NetCommand::COPYOBJ), uid(p, 1);
         std::uint8_t bit = 1;
         p.doBit(bit, 0);
         uid(p, boxUID), uid(p, 0);
         std::int32_t score = static_cast<TestRoot*>(role.root)->score;
         p.doInt(score);
         uid(p, 0);
       }},
  };
  LogCapture log;
  // Taken once, before the loop: all cases are compared with this one state, so a small change by
  // an early case would also show in the later ones.
  const Bytes before = worldBytes(c);
  int expectedDrops = 0;
  for (const BadPacket& bad : cases) {
    SCOPED_TRACE(bad.what);
    auto packet = incoming([&](Packet& p) { bad.write(p, c); }, clientNode());
    c.processPacket(*packet);
    EXPECT_EQ(++expectedDrops, c.malformedPackets);
    EXPECT_EQ(before, worldBytes(c));
  }
  int logged = 0;
  // Each comparison adds 0 or 1, which counts the matching lines.
  for (const std::string& line : log.texts()) logged += line.find("dropped a malformed packet") != std::string::npos;
  EXPECT_EQ(1, logged) << "logged once, then only counted";

  // The session goes on.
  asRole(server(), [&] { SetValueRpc(b, 123).send(); });
  session.settle();
  EXPECT_EQ(123, clientB->value);
  // Equal bytes on both sides show that the dropped packets left nothing behind that a later
  // update would trip over.
  EXPECT_EQ(worldBytes(server()), worldBytes(c));
}

TEST_F(ConnectedSession, AClientCallOnAnObjectTheServerDeletedIsSkippedAlone) {
  Thing* other = spawnOnServer(server(), container(server()), 4);
  session.settle();
  Thing* clientOther = thing(*client, other->objectUID);
  ASSERT_NE(nullptr, clientOther);
  // The client asks for both while the server deletes b: its calls arrive after the deletion.
  asRole(*client, [&] {
    // The call on b comes first on purpose: if a missing target dropped the packet, the call on
    // the other object would be lost with it.
    RequestValueRpc(clientB, 40).send();
    RequestValueRpc(clientOther, 41).send();
  });
  asRole(server(), [&] { b->netDelete(); });
  session.settle();
  EXPECT_EQ(41, other->value) << "the later call of the same tick still runs";
  EXPECT_EQ(41, clientOther->value);
  // A target that is gone is normal when messages cross, so the server counts it apart from
  // malformed packets. On the client an unknown target is malformed, as the case list above shows.
  EXPECT_EQ(1, server().staleRPCs);
  EXPECT_EQ(0, server().malformedPackets);
  EXPECT_EQ(worldBytes(server()), worldBytes(*client));

  // A client's call with a malformed argument still drops its packet.
  auto cut = incoming(
      [&](Packet& p) {
        // The target is unknown and the value is missing. The server still has to read the
        // arguments of a call it will skip, because the next command starts behind them; here that
        // read runs out of data, and the packet counts as malformed instead of stale.
        command(p, NetRole::NetCommand::RPC);
        classIndex(p, RequestValueRpc::staticClass().index);
        std::int32_t gone = 4242;
        p.doUInt(gone);
      },
      serverNode());
  server().processPacket(*cut);
  EXPECT_EQ(1, server().malformedPackets);
}

TEST_F(ConnectedSession, CommandsBeforeABadOneHaveRun) {
  auto packet = incoming(
      [&](Packet& p) {
        // The call is built on the server's b, but the target travels as a UID, so the client runs
        // it on clientB.
        SetValueRpc good(b, 31);
        writeRpc(p, good);
        command(p, NetRole::NetCommand::COPYOBJ);
        std::int32_t unknown = 4242;
        // A copy carries only a UID and no class. Without the object there is no telling how long
        // its state is or where the next command begins, so reading cannot go on.
        p.doUInt(unknown);
        writeRpc(p, good);
      },
      clientNode());
  client->processPacket(*packet);
  // Nothing is rolled back: the first call keeps its effect. Of the two "set:C" entries one stems
  // from the fixture's setup and one from this packet, so the second call did not run.
  EXPECT_EQ(31, clientB->value);
  EXPECT_EQ(1, client->malformedPackets);
  EXPECT_EQ(std::vector<std::string>({"set:C", "set:C"}), clientB->bodies) << "the rest of the packet is dropped";
}

// The network overlay of the server and its client over the in-memory link: only with bit 0x200,
// the lines from 150 units right and 20 below the position, 10 apart, then the three graphs.
TEST_F(ConnectedSession, TheStatisticsOverlayOfBothRolesShowsWithBit0x200) {
  // 0x1ff sets all nine bits below 0x200, so the empty overlay further down shows that none of
  // them turns it on.
  std::int32_t debugLevel = 0x1ff;
  XafNetwork::FrameCounters counters{}, step{};
  session.network.setDebugLevelSource([&] { return debugLevel; });
  // Every reading moves the counters on by the step: a tick or render reads them twice.
  session.network.setFrameCounterSource([&] {
    for (std::size_t i = 0; i < counters.size(); ++i) counters[i] += step[i];
    return counters;
  });
  step = {1, 2, 3, 4, 5, 6, 7};
  session.settle(70);  // more than a second: two statistics buckets at least
  asRole(server(), [&] { SetValueRpc(b, 5).send(); });
  // The overlay lists the calls of the last network tick. Running until the count has just gone up
  // ends the session right after the tick that sends the call, before a later tick can replace the
  // list.
  const std::int32_t ticks = server().netTickCount;
  ASSERT_TRUE(session.runUntil([&] { return server().netTickCount > ticks; }));
  // Changed after the last tick and before the renders, so the tick column shows steps 1 to 7 and
  // the render column 10 to 70.
  step = {10, 20, 30, 40, 50, 60, 70};
  server().render();
  client->render();

  nettest::RecordingCanvas canvas;
  server().dumpStatistics(-390.0f, 280.0f, 0.0f, canvas);
  EXPECT_TRUE(canvas.texts.empty() && canvas.lines.empty()) << "nothing without bit 0x200";

  debugLevel = 0x200;
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(client)}) {
    SCOPED_TRACE(role->isClient() ? "client" : "server");
    const float x = role->isClient() ? 0.0f : -390.0f;
    nettest::RecordingCanvas overlay;
    role->dumpStatistics(x, 280.0f, 0.0f, overlay);
    ASSERT_GT(overlay.texts.size(), 30u);
    EXPECT_EQ(u"XAF (tick/render)", overlay.texts[0].text);
    EXPECT_FLOAT_EQ(x + 150.0f, overlay.texts[0].x);
    EXPECT_FLOAT_EQ(260.0f, overlay.texts[0].y);
    // The text lines run down 10 units apart until the graphs' labels.
    std::size_t lineCount = 0;
    while (lineCount < overlay.texts.size() && overlay.texts[lineCount].flags == 0) ++lineCount;
    // Text lines are told from graph labels by their flags, 0 against 34. The first line is at 280
    // - 20 = 260, the next at 250, and so on.
    for (std::size_t i = 1; i < lineCount; ++i) {
      EXPECT_FLOAT_EQ(x + 150.0f, overlay.texts[i].x) << i;
      EXPECT_FLOAT_EQ(260.0f - 10.0f * static_cast<float>(i), overlay.texts[i].y) << i;
    }
    EXPECT_EQ(u"renderablesVisible:    1   10", overlay.texts[1].text);
    EXPECT_EQ(u"collisionChecks:    7   70", overlay.texts[7].text);
    EXPECT_EQ(formatString(u"hostUID: %08x", role->hostUID), overlay.texts[8].text);
    // The totals can be compared with the drawn text because no tick runs between drawing and
    // reading, so no packet changes them.
    const TrafficStats& totals = role->connection->totals;
    ASSERT_GT(totals.packetsIn, 0);
    EXPECT_EQ(formatString(u"packets: %8d %8d", totals.packetsIn, totals.packetsOut), overlay.texts[10].text);
    EXPECT_EQ(formatString(u"bytes:   %8d %8d", totals.bytesIn, totals.bytesOut), overlay.texts[11].text);
    const UString side = role->isClient() ? u"CLIENT" : u"SERVER";
    ASSERT_NE(nullptr, overlay.find(u"--- " + side));
    EXPECT_EQ(formatString(u"--- %s objectMap (%d) ---", side, role->countObjects()),
              overlay.find(u"--- " + side)->text);
    ASSERT_NE(nullptr, overlay.find(u"--- 1 NODES ---"));
    const Node& node = *role->nodes.front();
    const auto* nodeLine = overlay.find(u"nodeUID: ");
    ASSERT_NE(nullptr, nodeLine);
    EXPECT_EQ(formatString(u"nodeUID: %08x (%s) ping: %.3lf", node.nodeUID, node.playerName, node.ping),
              nodeLine->text);
    // Each role lists its peer, not itself: the client shows the server's player and the server
    // shows the guest.
    EXPECT_EQ(role->isClient() ? u"ServerPlayer" : u"Guest", node.playerName);
    // The last network tick's calls by class: the server sent the one SetValueRpc.
    const auto* rpcs = overlay.find(u"OUTGOING RPCs");
    ASSERT_NE(nullptr, rpcs);
    const auto* rpcLine = overlay.find(formatString(u"1 x %s", SetValueRpc::staticClass().getName()));
    EXPECT_EQ(!role->isClient(), rpcLine != nullptr);
    if (rpcLine) {
      // Both pointers lead into the recorded texts, so the next element is the next line drawn:
      // the call stands directly under its heading.
      EXPECT_EQ(rpcs + 1, rpcLine);
    }

    // The three graphs side by side, 100 units apart, their labels at their bottom-left corners.
    const char16_t* labels[3] = {u"bytes in", u"bytes out", u"resends"};
    // Three graphs with two polylines each. The outline of graph i is at index 2 * i, so 0, 2 and
    // 4, and its first point shares the label's x.
    ASSERT_EQ(6u, overlay.lines.size()) << "an outline and a strip per graph";
    for (int i = 0; i < 3; ++i) {
      const auto* label = overlay.findLabel(labels[i]);
      ASSERT_NE(nullptr, label) << i;
      EXPECT_FLOAT_EQ(x + 150.0f + 100.0f * static_cast<float>(i), label->x) << i;
      EXPECT_EQ(34, label->flags);
      EXPECT_LT(label->y, overlay.texts[lineCount - 1].y) << "below the text lines";
      EXPECT_FLOAT_EQ(label->x, overlay.lines[std::size_t(2 * i)].points[0].x) << i;
    }
  }
}

}  // namespace
