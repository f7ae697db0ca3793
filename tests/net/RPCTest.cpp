// Remote calls: where they run and whether they travel, the side sections, the engine's state
// calls, and the command bytes they become.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/ServerSideScope.h"
#include "net/EngineCalls.h"
#include "net/NetRole.h"
#include "net/RPC.h"
#include "net/RemoteCall.h"
#include "net/RootObject.h"
#include "net/XafNetwork.h"
#include "support/FatalText.h"
#include "support/ReplicationWorld.h"

// An RPC with any flags whose body runs a function.
class ProbeRpc : public RPC {
  XAF_DECLARE_CLASS(ProbeRpc)

 public:
  ProbeRpc() = default;
  ProbeRpc(bool bServer, bool bClient, bool bCallable, XafBase* target, std::function<void()> body = {})
      : RPC(bServer, bClient, bCallable, target), body(std::move(body)) {}
  // Counts before it calls the body, so the run is recorded even when the body does not return
  // normally. Calling an empty std::function would throw, hence the test.
  void execute() override {
    runs += 1;
    if (body) body();
  }
  std::function<void()> body;
  int runs = 0;
};
// The ID also gives the class its generated name: the fatal message expected further down calls it
// _7e570010.
XAF_REGISTER_GAME_CLASS(ProbeRpc, RPC, 0x7e570010)

namespace {

TEST(EngineRpcs, AreRegisteredUnderTheirIDsAndRunEverywhere) {
  struct Case {
    const RuntimeClass& record;
    std::uint32_t classID;
  } cases[] = {
      {DeleteChildrenRpc::staticClass(), 0xae3f6255}, {AddChildRpc::staticClass(), 0x02468b57},
      {RemoveChildRpc::staticClass(), 0x98af025c},    {PostReplicateRpc::staticClass(), 0x67719ab0},
      {PostConstructRpc::staticClass(), 0x9a4605a1},  {SyncStateRpc::staticClass(), 0x21ae2a05},
      {SetStateRpc::staticClass(), 0x7b13321b},       {SeedRandomRpc::staticClass(), 0xcfad751b},
      {DestroyObjectRpc::staticClass(), 0x4472ef3a},
  };
  // For each engine call the ID, the name made from that ID and the parent have to agree. An
  // instance created through the record, with no arguments, must already run on both sides and
  // must not be callable by a client.
  for (const Case& c : cases) {
    EXPECT_EQ(c.classID, c.record.classID);
    EXPECT_EQ(RuntimeClass::gameClassName(c.classID), c.record.getName());
    EXPECT_EQ(&RPC::staticClass(), c.record.parent);
    std::unique_ptr<RPC> rpc(c.record.create<RPC>());
    ASSERT_NE(nullptr, rpc);
    EXPECT_TRUE(rpc->bExecuteOnServer && rpc->bExecuteOnClient && !rpc->bClientCallable) << toUtf8(c.record.getName());
  }
  // RPC has a readable name, unlike the calls above, whose names follow from their IDs. With all
  // three flags off it runs nowhere, so a subclass has to turn on what it needs.
  EXPECT_EQ(u"RPC", RPC::staticClass().getName());
  EXPECT_EQ(0x00016765u, RPC::staticClass().classID);
  std::unique_ptr<RPC> base(RPC::staticClass().create<RPC>());
  EXPECT_FALSE(base->bExecuteOnServer || base->bExecuteOnClient || base->bClientCallable);
  EXPECT_EQ(u"_04790976", RootObject::staticClass().getName());
  EXPECT_EQ(&XafBase::staticClass(), RootObject::staticClass().parent);
}

// A server role and a client role without connections: what they queue stays in their packets.
class RoleFixture : public testing::Test {
 protected:
  RoleFixture()
      : network(clock),
        server(network, NetRole::GAME_LOCAL, true, u"QX7", 3.85, u"Host", 0.05),
        client(network, NetRole::GAME_LOCAL, false, u"QX7", 3.85, u"Guest", 0.05) {
    // One registered target in each role (the roles delete them).
    server.registerObject(new XafBase, 5);
    // The same UID in both roles lets targetIn() find the matching object whichever role a case
    // uses.
    client.registerObject(new XafBase, 5);
    // Tests that look at the packet's bytes start from an empty one.
    server.outgoingPacket.clear();
  }
  NetRole& role(bool bServer) { return bServer ? server : client; }
  XafBase* targetIn(NetRole& r) { return r.findObject(5); }
  // Reads the role's counter for this class rather than the packet's contents. The counter keeps
  // adding up, so a test with several cases must zero it between them.
  int queued(NetRole& r) const { return r.rpcCountsThisTick[ProbeRpc::staticClass().index]; }

  ManualNetClock clock;
  XafNetwork network;
  NetRole server;
  NetRole client;
};

// One call seen from one machine: the role and surroundings it is made in, the flags of the RPC,
// and what must follow.
struct FlagCase {
  const char* what;
  bool bServerRole;
  bool bInsideSharedBody;  // called from the body of an RPC that runs on server and clients
  bool bServer, bClient, bCallable;
  int queued;
  int runs;
  bool bFatal;
};

// Inside a shared body every machine already runs the same code, so sending from there would run
// the call twice; that is why those rows queue nothing. It is also why a client may meet a server
// RPC there without a fatal error: the server makes that call itself. Outside such a body a client
// may only send what is marked callable, and run what is for clients alone.
const FlagCase flagCases[] = {
    {"server, shared RPC: queued once, runs once", true, false, true, true, false, 1, 1, false},
    {"server inside a shared body: runs, not sent", true, true, true, true, false, 0, 1, false},
    {"server, client-only RPC: sent, not run", true, false, false, true, false, 1, 0, false},
    {"server, server-only RPC: runs, not sent", true, false, true, false, false, 0, 1, false},
    {"client, callable server RPC: sent, not run", false, false, true, false, true, 1, 0, false},
    {"client, client-only RPC: runs, never sent", false, false, false, true, false, 0, 1, false},
    {"client, server RPC not callable: fatal", false, false, true, false, false, 0, 0, true},
    {"client, shared RPC outside a body: fatal", false, false, true, true, false, 0, 0, true},
    {"client inside a shared body, server RPC: neither sent nor fatal", false, true, true, false, false, 0, 0, false},
    {"client inside a shared body, shared RPC: runs, not sent", false, true, true, true, false, 0, 1, false},
};

TEST_F(RoleFixture, FlagsDecideWhereACallTravelsAndRuns) {
  for (const FlagCase& c : flagCases) {
    SCOPED_TRACE(c.what);
    NetRole& r = role(c.bServerRole);
    // send() takes no role argument; it works on the role that this scope makes current.
    NetRole::CurrentScope current(&r);
    // Both roles live through all the rows, so counts left by the row before would be added to
    // this one.
    r.rpcCountsThisTick.fill(0);
    XafBase* target = targetIn(r);
    ProbeRpc inner(c.bServer, c.bClient, c.bCallable, target);
    auto call = [&] { inner.send(); };
    std::string fatal;
    if (c.bInsideSharedBody) {
      // The error is caught inside the outer body, so the outer call still finishes normally. The
      // outer call is of the same class as the inner one and would raise the same counter if it
      // were sent, so it goes through executeLocally() and not send().
      ProbeRpc outer(true, true, false, target, [&] { fatal = fatalText(call); });
      outer.executeLocally();
    } else {
      fatal = fatalText(call);
    }
    EXPECT_EQ(c.queued, queued(r));
    EXPECT_EQ(c.runs, inner.runs);
    if (c.bFatal) {
      EXPECT_THAT(fatal, testing::StartsWith("Error: Can't call 'XafBase::_7e570010' client-side.\n Function: "
                                             "RPC::executeRemotely()"));
    } else {
      // This is the text fatalText() gives when the function raised no fatal error.
      EXPECT_EQ("no fatal error", fatal);
    }
    // Both flags must be down again after every row, also after one that ended in a fatal error
    // inside send().
    EXPECT_FALSE(r.bExecutesOnServer);
    EXPECT_FALSE(r.bExecutesOnClient);
  }
}

TEST_F(RoleFixture, BodiesRunWithTheirFlagsAndRestoreThem) {
  for (bool bServerRole : {true, false}) {
    NetRole& r = role(bServerRole);
    NetRole::CurrentScope current(&r);
    // Starting with one flag up and one down shows that the old values come back: code that merely
    // cleared both flags afterwards would fail the checks below.
    r.bExecutesOnServer = true;  // as inside a server-part section
    std::vector<std::pair<bool, bool>> seen;
    ProbeRpc rpc(true, true, false, targetIn(r), [&] {
      seen.emplace_back(r.bExecutesOnServer, r.bExecutesOnClient);
      // The scope lives until the end of its if statement, so the flags are back before the client
      // section begins. Just one of the two sections runs in either role, which leaves two entries
      // in seen: the body's and that section's.
      if (ServerSideScope side; side.runs()) seen.emplace_back(r.bExecutesOnServer, r.bExecutesOnClient);
      if (ClientSideScope side; side.runs()) seen.emplace_back(r.bExecutesOnServer, r.bExecutesOnClient);
    });
    rpc.executeLocally();
    // Both flags in the body; the server section clears the client flag, the client section the server flag.
    const std::pair<bool, bool> serverSection{true, false}, clientSection{false, true};
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, true}, bServerRole ? serverSection : clientSection}), seen);
    EXPECT_TRUE(r.bExecutesOnServer);
    EXPECT_FALSE(r.bExecutesOnClient);
    r.bExecutesOnServer = false;
  }
}

TEST(SideScopes, RunOnTheirSideOnly) {
  ManualNetClock clock;
  XafNetwork network(clock);
  NetRole server(network, NetRole::GAME_LOCAL, true, u"QX7", 3.85, u"Host", 0.05);
  NetRole client(network, NetRole::GAME_LOCAL, false, u"QX7", 3.85, u"Guest", 0.05);
  struct Case {
    NetRole* role;
    bool bClientRuns, bServerRuns;
  } cases[] = {{&server, false, true}, {&client, true, false}, {nullptr, true, true}};
  // The third row has no current role, as in a game without a network: then both sections run,
  // since one machine has to do both parts.
  for (const Case& c : cases) {
    NetRole::CurrentScope current(c.role);
    // With both flags up, it shows when a section takes the other side's flag down.
    if (c.role) c.role->bExecutesOnServer = c.role->bExecutesOnClient = true;
    {
      ClientSideScope side;
      EXPECT_EQ(c.bClientRuns, side.runs());
      if (c.role && side.runs()) {
        EXPECT_FALSE(c.role->bExecutesOnServer);
      }
    }
    {
      ServerSideScope side;
      EXPECT_EQ(c.bServerRuns, side.runs());
      if (c.role && side.runs()) {
        EXPECT_FALSE(c.role->bExecutesOnClient);
      }
    }
    if (c.role) {
      EXPECT_TRUE(c.role->bExecutesOnServer && c.role->bExecutesOnClient) << "restored";
      c.role->bExecutesOnServer = c.role->bExecutesOnClient = false;
    }
  }
}

// A record with class index 300, which the registry itself never hands out here.
class Index300Rpc : public RPC {
 public:
  // record is kept by reference and has to outlive the call object.
  explicit Index300Rpc(XafBase* target, const RuntimeClass& record) : RPC(true, true, false, target), record(record) {}
  // Makes the call report the given record, and with it index 300, in place of its real class.
  const RuntimeClass* getClass() const override { return &record; }
  const RuntimeClass& record;
};

TEST_F(RoleFixture, ACallIsItsCommandBitsClassIndexAndTarget) {
  RuntimeClassManager::getInstance()->buildClassArray();
  RuntimeClass record(0x7e5700ff, u"_7e5700ff", &RPC::staticClass(), nullptr);
  // An index above 127 no longer fits one byte on the wire, which is what this test wants to see.
  record.index = 300;
  auto* rootObject = new XafBase;
  server.registerObject(rootObject, 1);
  server.outgoingPacket.clear();

  Index300Rpc rpc(rootObject, record);
  server.queueRPC(rpc);
  const std::uint8_t* data = server.outgoingPacket.getData();
  // 0x03 holds the command's two bits. The index follows with 7 bits per byte, low part first: 300
  // is 2 * 128 + 44, so 44 with the continuation bit gives 0xAC, and then comes 0x02. The last
  // byte is the target's UID, 1.
  EXPECT_EQ((std::vector<std::uint8_t>{0x03, 0xAC, 0x02, 0x01}),
            std::vector<std::uint8_t>(data, data + server.outgoingPacket.getLength()));
  server.queueRPC(rpc);
  // The byte at the front is changed in place, from 0x03 to 0x0F, and the second command adds only
  // its index and target at the end.
  EXPECT_EQ((std::vector<std::uint8_t>{0x0F, 0xAC, 0x02, 0x01, 0xAC, 0x02, 0x01}),
            std::vector<std::uint8_t>(data, data + server.outgoingPacket.getLength()))
      << "the second command's bits are bits 2 and 3 of the first byte";
  EXPECT_EQ(2, server.rpcCountsThisTick[300]);
}

TEST(StateCalls, ReachEveryMachine) {
  using namespace reptest;
  Session session;
  Client& client = session.addClient(u"Guest");
  ASSERT_TRUE(session.connectAll());
  Server& server = *session.server;
  Thing* onServer = spawnOnServer(server, container(server), 1);
  session.settle();
  Thing* onClient = thing(client, onServer->objectUID);
  ASSERT_NE(nullptr, onClient);

  // Delay 0: a switch on every machine at once.
  asRole(server, [&] { onServer->rpcSetState(3, 0.0); });
  // The server runs the body within the call itself, before any frame has passed; the client needs
  // the frames that follow.
  EXPECT_EQ(3, onServer->state);
  session.settle(6);
  EXPECT_EQ(3, onClient->state);
  EXPECT_EQ(3, onClient->stateGoto);

  // A positive delay: the server's timer runs; a client only records the pending state.
  asRole(server, [&] { onServer->rpcSetState(4, 0.5); });
  EXPECT_EQ(3, onServer->state);
  EXPECT_EQ(4, onServer->stateGoto);
  // stateLeft holds the seconds still to wait, and state keeps its old value until they are over.
  EXPECT_DOUBLE_EQ(0.5, onServer->stateLeft);
  session.settle(6);
  EXPECT_EQ(3, onClient->state);
  EXPECT_EQ(4, onClient->stateGoto);
  EXPECT_EQ(0.0, onClient->stateLeft) << "no timer on the client";
  // Together with the 6 frames before, this is long enough for the 0.5 s to run out on the server.
  session.settle(30);
  EXPECT_EQ(4, onServer->state);
  EXPECT_EQ(3, onClient->state) << "the server's switch reaches the client through replication";

  // A negative delay switches the server at once; a sync sets the client's state without a switch.
  asRole(server, [&] {
    onServer->rpcSetState(5, -1.0);
    // The client is still in state 3 at this point and the negative delay switches only the
    // server, so the sync is what has to bring the 5 across.
    onServer->rpcSyncState(5);
  });
  EXPECT_EQ(5, onServer->state);
  session.settle(6);
  EXPECT_EQ(5, onClient->state);
}

TEST(StateCalls, AnImmediateSwitchDropsThePendingOne) {
  using namespace reptest;
  Session session;
  Server& server = *session.server;
  Thing* thing = spawnOnServer(server, container(server), 1);
  asRole(server, [&] {
    thing->rpcSetState(4, 0.5);
    // Comes while the switch to 4 is still waiting, and has to cancel it as well as set the state.
    thing->rpcSetState(6, 0.0);
  });
  EXPECT_EQ(6, thing->state);
  EXPECT_LE(thing->stateLeft, 0.0) << "nothing is pending";
  session.settle(30);
  EXPECT_EQ(6, thing->state);
  // If the switch to 4 were still pending, it would fire within these frames and timeInState would
  // start again from 0.
  EXPECT_NEAR(30 * FRAME, thing->timeInState, 1e-9) << "the dropped switch does not restart the state";
}

TEST(StateCalls, RunHereWithoutARole) {
  XafBase object;
  // With no current role there is nobody to send to, so the body runs here at once.
  object.rpcSetState(2, 0.0);
  EXPECT_EQ(2, object.state);
  // The server part starts the timer and the client part records the pending state; state itself
  // stays at 2 until the second is over.
  object.rpcSetState(6, 1.0);
  EXPECT_EQ(2, object.state);
  EXPECT_EQ(6, object.stateGoto);
  EXPECT_DOUBLE_EQ(1.0, object.stateLeft) << "both sections run without a role";
  object.rpcSyncState(9);
  EXPECT_EQ(9, object.state);
}

// What a sender holds after writing a value in its wire form, and what a receiver reads.
template <typename Form>
std::pair<typename Form::Value, typename Form::Value> sentAndRead(typename Form::Value value) {
  // The same serialize() writes or reads, depending on the packet's mode. It takes the value by
  // reference and may round it while writing, so the sender's value is returned too and not
  // assumed unchanged.
  Packet packet(PACKET_FILTER_1);
  Form::serialize(packet, value);
  packet.rewindToRead();
  typename Form::Value read{};
  Form::serialize(packet, read);
  EXPECT_FALSE(packet.isMalformed());
  return {value, read};
}

TEST(CallWireForms, ARoundedFloatLeavesTheSenderWithWhatTheReceiversRead) {
  // 0.3 has no exact 16-bit form.
  const auto [rounded, roundedRead] = sentAndRead<wire::Float16>(0.3f);
  // If the sender went on with 0.3 while the receivers used the rounded number, their worlds would
  // drift apart.
  EXPECT_EQ(roundedRead, rounded);
  EXPECT_NE(0.3f, roundedRead);
  // The wire form is the same, but here the sender keeps its exact value, so the two sides differ
  // on purpose.
  const auto [kept, keptRead] = sentAndRead<wire::Float16Kept>(0.3f);
  EXPECT_EQ(0.3f, kept);
  EXPECT_EQ(roundedRead, keptRead);
  const auto [roundedDouble, roundedDoubleRead] = sentAndRead<wire::Float16OfDoubleRounded>(0.3);
  EXPECT_EQ(roundedDoubleRead, roundedDouble);
  EXPECT_EQ(static_cast<double>(roundedRead), roundedDoubleRead);
  const auto [keptDouble, keptDoubleRead] = sentAndRead<wire::Float16OfDouble>(0.3);
  // Kept does not mean untouched here: the double has passed through a float, so it is about
  // 0.300000012 and no longer 0.3.
  EXPECT_EQ(static_cast<double>(0.3f), keptDouble);
  EXPECT_EQ(static_cast<double>(roundedRead), keptDoubleRead);
}

}  // namespace
