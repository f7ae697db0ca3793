// What a received call's target and arguments must be: for each wire form that checks a peer's
// value, a call whose value passes runs, and the same call with a value out of its range, of
// another class, or null where none may be, drops the packet as malformed.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "SessionHarness.h"
#include "core/Packet.h"
#include "player/CollisionCircle.h"
#include "player/GameObjectCalls.h"
#include "player/PlayerObject.h"
#include "player/SuperWeaponCalls.h"
#include "player/Weapon.h"
#include "session/GameController.h"
#include "session/GameControllerCalls.h"
#include "session/MyRootObject.h"
#include "session/MyRootObjectCalls.h"
#include "session/PlayerInfo.h"

namespace {

void writeUID(Packet& packet, std::int32_t uid) { packet.doUInt(uid); }
void writeInt(Packet& packet, std::int32_t value) { packet.doInt(value); }

// A packet from the server holding one call: its class, the target's UID, then what args writes.
std::unique_ptr<Packet> callPacket(const RuntimeClass& call, std::int32_t targetUID,
                                   const std::function<void(Packet&)>& args) {
  Packet written(PACKET_FILTER_1);
  auto command = static_cast<std::uint8_t>(NetRole::NetCommand::RPC);
  written.doBits(command, 2);
  const RuntimeClass* record = &call;
  written.doClassID(record);
  writeUID(written, targetUID);
  args(written);
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
  EXPECT_TRUE(written.appendTo(*packet));
  packet->rewindToRead();
  return packet;
}

class CallReceiveChecksTest : public sessiontest::SessionHarness {};

TEST_F(CallReceiveChecksTest, AValueOutsideItsWireFormIsMalformed) {
  Client& ann = join(u"Ann");
  frames(3);
  PlayerObject* shipOnAnn = ship(ann);
  ASSERT_NE(nullptr, shipOnAnn);
  const std::int32_t gc = controller(ann)->objectUID;
  const std::int32_t record = player(ann, 0)->objectUID;
  const std::int32_t shipUID = shipOnAnn->objectUID;
  const std::int32_t circle = shipOnAnn->getCircle(0)->objectUID;
  // Bodies that change nothing the test needs: a weapon's collide is empty, the super weapon's
  // construct sets the owner it has.
  const std::int32_t weapon = shipOnAnn->weapon.get()->objectUID;
  const std::int32_t superWeapon = shipOnAnn->superWeapon.get()->objectUID;
  auto damageFrom = [](std::int32_t source) {
    return [source](Packet& p) {
      Vector3f at(10.0f, 20.0f, 0.0f);
      writeUID(p, source), writeInt(p, 0), writeInt(p, 0), p.doPlanar(at);
    };
  };
  auto systemMessage = [](std::size_t length) {
    return [length](Packet& p) {
      UString text(length, u'x');
      bool bBeep = false;
      p.doUString(text), p.doBool(bBeep);
    };
  };

  struct Case {
    const char* form;
    const RuntimeClass& call;
    std::int32_t target, badTarget;
    std::function<void(Packet&)> good, bad;
  };
  const Case cases[] = {
      {"the target, of another class", SetMusicRpc::staticClass(), gc, record, [](Packet& p) { writeInt(p, 3); },
       [](Packet& p) { writeInt(p, 3); }},
      {"IntWhere, out of range", SetMusicRpc::staticClass(), gc, gc, [](Packet& p) { writeInt(p, 7); },
       [](Packet& p) { writeInt(p, 8); }},
      {"Text, too long", AddSystemMessageRpc::staticClass(), root(ann)->objectUID, root(ann)->objectUID,
       systemMessage(MyRootObject::MAX_MESSAGE_LENGTH), systemMessage(MyRootObject::MAX_MESSAGE_LENGTH + 1)},
      {"Object, of another class", DamageAllEnemiesRpc::staticClass(), gc, gc, damageFrom(shipUID), damageFrom(record)},
      {"ObjectNotNull, null", GameObjectOnCollideRpc::staticClass(), weapon, weapon,
       [=](Packet& p) { writeUID(p, circle), writeUID(p, circle); },
       [=](Packet& p) { writeUID(p, circle), writeUID(p, 0); }},
      {"AnyObjectThatIs, of another class", SuperWeaponConstructRpc::staticClass(), superWeapon, superWeapon,
       [=](Packet& p) { writeUID(p, record); }, [=](Packet& p) { writeUID(p, shipUID); }},
      {"AnyObjectThatIs, null", SuperWeaponConstructRpc::staticClass(), superWeapon, superWeapon,
       [=](Packet& p) { writeUID(p, record); }, [](Packet& p) { writeUID(p, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::int32_t before = ann.malformedPackets;
    ann.processPacket(*callPacket(c.call, c.target, c.good));
    EXPECT_EQ(before, ann.malformedPackets) << "the good value runs";
    ann.processPacket(*callPacket(c.call, c.badTarget, c.bad));
    EXPECT_EQ(before + 1, ann.malformedPackets) << "the bad value is dropped";
  }
}

TEST_F(CallReceiveChecksTest, AJoiningClientSentABadPlayerRecordLeavesAndTheGameGoesOn) {
  Client& ann = join(u"Ann");
  frames(3);
  PlayerInfo* annOnServer = player(server(), 0);
  ASSERT_NE(nullptr, annOnServer);
  for (const std::int32_t badID : {-1, 4, 127}) {
    SCOPED_TRACE(badID);
    // Only the joining client's full state holds the bad ID: the server's own record keeps 0.
    server().beforeConnect = [&] { annOnServer->playerID = badID; };
    server().afterConnect = [&] { annOnServer->playerID = 0; };
    Client& bob = session->addClient(u"Bob");
    const bool left = runUntil([&] { return bob.quitReason == NetRole::QUIT_DISCONNECTED; });
    server().beforeConnect = server().afterConnect = nullptr;
    ASSERT_TRUE(left) << "the client leaves the game";
    EXPECT_EQ(1, bob.malformedPackets);
    EXPECT_EQ(nullptr, bob.firstChild) << "nothing of the half-built world ticks or draws";
    frames(30);
    EXPECT_EQ(1, bob.malformedPackets) << "what the server still sends is ignored";
    leave(bob);
    frames(10);
    EXPECT_EQ(0, ann.malformedPackets);
    EXPECT_EQ(annOnServer, player(server(), 0));
    EXPECT_EQ(nullptr, player(server(), 1)) << "the server dropped the leaving client's player";
    ASSERT_NE(nullptr, ship(ann));
    EXPECT_TRUE(worldsIdentical()) << "the others play on";
  }
}

}  // namespace
