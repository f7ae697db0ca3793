// What a received call's target and arguments must be: for each wire form that checks a peer's
// value, a call whose value passes runs, and the same call with a value out of its range, of
// another class, or null where none may be, drops the packet as malformed.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Packet.h"
#include "core/TextUtils.h"
#include "net/EngineCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameObjectCalls.h"
#include "player/PlayerObject.h"
#include "player/SuperWeaponCalls.h"
#include "player/Weapon.h"
#include "render/ContextBlender.h"
#include "session/GameController.h"
#include "session/GameControllerCalls.h"
#include "session/MyRootObject.h"
#include "session/MyRootObjectCalls.h"
#include "session/PlayerInfo.h"
#include "session/StoryOverlay.h"
#include "support/FormationHarness.h"
#include "support/SessionHarness.h"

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

// A packet from the server holding a copy of the root (UID 1) that names the objects with the UIDs
// as its controller, player list and overlay, with no change to its children or the UID counter.
std::unique_ptr<Packet> rootCopyPacket(std::int32_t controllerUID, std::int32_t playersUID, std::int32_t overlayUID,
                                       std::int32_t counter) {
  Packet written(PACKET_FILTER_1);
  auto command = static_cast<std::uint8_t>(NetRole::NetCommand::COPYOBJ);
  written.doBits(command, 2);
  writeUID(written, 1);
  bool bChildren = false;
  written.doBool(bChildren);
  writeUID(written, controllerUID), writeUID(written, playersUID), writeUID(written, overlayUID);
  written.doUInt(counter);
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
  EXPECT_TRUE(written.appendTo(*packet));
  packet->rewindToRead();
  return packet;
}

class CallReceiveChecksTest : public sessiontest::SessionHarness {
 protected:
  // The server's copy of the object, as the client would read it, written with the object's fields
  // as change sets them; change's undo puts the server's own world back at once.
  std::unique_ptr<Packet> forgedCopy(XafBase* object, const std::function<std::function<void()>()>& change) {
    Packet written(PACKET_FILTER_1);
    asRole(server(), [&] {
      const std::function<void()> undo = change();
      server().writeCopy(written, object);
      undo();
    });
    auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
    EXPECT_TRUE(written.appendTo(*packet));
    packet->rewindToRead();
    return packet;
  }
  // The server's copy of the object with the child as its only child.
  std::unique_ptr<Packet> copyAdopting(XafBase* object, XafBase* child) {
    return forgedCopy(object, [=] {
      XafBase* parent = child->getParentObject();
      auto* next = static_cast<XafBase*>(child->next);
      parent->removeChild(child);
      object->BasicLink::addChild(child);
      return [=] {
        object->BasicLink::removeChild(child);
        parent->insertChildBefore(child, next);
      };
    });
  }
};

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

// A joining client whose full state holds a player record it refuses leaves the game; the others
// play on. Each case changes only what the joining client is sent: the server's own world stays.
TEST_F(CallReceiveChecksTest, AJoiningClientSentABadPlayerRecordLeavesAndTheGameGoesOn) {
  Client& ann = join(u"Ann");
  frames(3);
  PlayerInfo* annOnServer = player(server(), 0);
  ASSERT_NE(nullptr, annOnServer);
  ASSERT_NE(nullptr, ship(server()));
  struct Case {
    const char* record;
    std::int32_t playerID;
  };
  // Ann's ship is in the same state and names her record, so every case is also a ship naming a
  // refused record.
  const Case cases[] = {
      {"a negative ID", -1}, {"an ID with no colour", 4}, {"the last ID without a colour", 15}, {"an ID far out", 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    server().beforeConnect = [&] { annOnServer->playerID = c.playerID; };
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

// After the join, a record's state or a change to it that a client refuses changes nothing of the
// record, nor of a ship that names it in the same packet: the client counts it and plays on with
// the same world as the server.
TEST_F(CallReceiveChecksTest, ABadPlayerRecordAfterTheJoinChangesNothingAndTheGameGoesOn) {
  Client& ann = join(u"Ann");
  Client& bob = join(u"Bob");
  frames(6);
  PlayerInfo* bobOnServer = player(server(), 1);
  PlayerObject* bobsShip = ship(server(), 1);
  ASSERT_NE(nullptr, bobOnServer);
  ASSERT_NE(nullptr, bobsShip);
  onServer([&] { bobOnServer->addScore(120); });
  frames(6);
  ASSERT_TRUE(worldsIdentical());

  // The server's state of Bob's record with its name, score and ID changed (and, when asked, his
  // ship moved after it), as one packet; the server's own objects are put back at once.
  auto badState = [&](std::int32_t playerID, bool bWithShip) {
    Packet written(PACKET_FILTER_1);
    asRole(server(), [&] {
      const UString name = bobOnServer->name;
      const std::int32_t score = bobOnServer->score, id = bobOnServer->playerID;
      const Vector3f at = bobsShip->position;
      bobOnServer->name = u"Eve", bobOnServer->score = 999, bobOnServer->playerID = playerID;
      bobsShip->position.x += 100.0f;
      server().writeCopy(written, bobOnServer);
      if (bWithShip) server().writeCopy(written, bobsShip);
      bobOnServer->name = name, bobOnServer->score = score, bobOnServer->playerID = id;
      bobsShip->position = at;
    });
    auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
    EXPECT_TRUE(written.appendTo(*packet));
    packet->rewindToRead();
    return packet;
  };
  struct Case {
    const char* record;
    std::int32_t playerID;
    bool bWithShip;
  };
  const Case cases[] = {{"a negative ID", -1, false},
                        {"an ID with no colour", 4, false},
                        {"an ID far out", 127, false},
                        {"a ship naming a refused record", 127, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const std::int32_t before = ann.malformedPackets;
    ann.processPacket(*badState(c.playerID, c.bWithShip));
    EXPECT_EQ(before + 1, ann.malformedPackets);
    PlayerInfo* bobOnAnn = player(ann, 1);
    ASSERT_NE(nullptr, bobOnAnn) << "the record keeps its ID";
    EXPECT_EQ(u"Bob", bobOnAnn->name);
    EXPECT_EQ(120, bobOnAnn->score);
    EXPECT_EQ(ship(ann, 1), bobOnAnn->ship.get());
    frames(10);
    EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
    EXPECT_EQ(0, bob.malformedPackets);
    EXPECT_TRUE(worldsIdentical()) << "every machine plays on with the server's world";
  }
}

// The session's frame is each machine's own while the session lasts: a peer may neither destroy
// the root's controller or player list, nor the controller's contexts or layers, nor take one from
// its parent, nor delete its parent's children, nor name another object in its place. Each such
// packet is malformed, the frame stays, and the client's ships play on.
TEST_F(CallReceiveChecksTest, APeerMayNotTakeTheSessionsFrameAway) {
  Client& ann = join(u"Ann");
  frames(3);
  MyRootObject* own = root(ann);
  GameController* gc = controller(ann);
  ASSERT_NE(nullptr, ship(ann));
  std::int32_t refused = 0;
  auto expectRefused = [&](RPC&& call) {
    ann.processPacket(*reptest::receivedCall(call));
    EXPECT_EQ(++refused, ann.malformedPackets) << toUtf8(call.getClass()->getName());
  };
  for (XafBase* pinned :
       {own->playerInfoList, static_cast<XafBase*>(gc), static_cast<XafBase*>(gc->starfield),
        static_cast<XafBase*>(gc->worldContext), static_cast<XafBase*>(gc->hud), gc->enemyLayer, gc->playerLayer}) {
    SCOPED_TRACE(pinned->objectUID);
    XafBase* parent = pinned->getParentObject();
    ASSERT_NE(nullptr, parent);
    expectRefused(DestroyObjectRpc(own, pinned));
    expectRefused(RemoveChildRpc(parent, pinned));
    expectRefused(DeleteChildrenRpc(parent));
    EXPECT_EQ(pinned, ann.findObjectOrNull(pinned->objectUID));
    EXPECT_EQ(parent, pinned->getParentObject());
  }
  // The records leave the player list one by one, each with its player.
  expectRefused(DeleteChildrenRpc(own->playerInfoList));
  EXPECT_NE(nullptr, player(ann, 0));
  EXPECT_NE(nullptr, ship(ann));
  frames(10);
  EXPECT_TRUE(worldsIdentical());

  // The server's copy of its root and of its controller, each with one member of the frame naming
  // another object, as the client would read them.
  auto copyNaming = [&](XafBase* object, XafBase*& member, XafBase* other) {
    return forgedCopy(object, [&member, other] {
      XafBase* kept = member;
      member = other;
      return std::function<void()>([&member, kept] { member = kept; });
    });
  };
  MyRootObject* served = root(server());
  GameController* servedGc = controller(server());
  XafBase* const players = own->playerInfoList;
  XafBase* const enemies = gc->enemyLayer;
  ann.processPacket(*copyNaming(served, served->playerInfoList, servedGc->hud));
  EXPECT_EQ(++refused, ann.malformedPackets);
  ann.processPacket(*copyNaming(servedGc, servedGc->enemyLayer, served->playerInfoList));
  EXPECT_EQ(++refused, ann.malformedPackets);
  EXPECT_EQ(players, own->playerInfoList);
  EXPECT_EQ(enemies, gc->enemyLayer);
  EXPECT_EQ(gc, controller(ann));
  frames(10);
  EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
  EXPECT_NE(nullptr, ship(ann));
}

// A copy of the controller that the client refuses leaves the client's controller as it was, its
// wave and counters too, whichever of its fields made it malformed.
TEST_F(CallReceiveChecksTest, ARefusedControllerCopyChangesNothing) {
  Client& ann = join(u"Ann");
  frames(3);
  GameController* served = controller(server());
  GameController* gc = controller(ann);
  auto fields = [&] {
    Packet written(PACKET_FILTER_1);
    asRole(ann, [&] { ann.writeCopy(written, gc); });
    return std::vector<std::uint8_t>(written.getData(), written.getData() + written.getLength());
  };
  const std::vector<std::uint8_t> before = fields();
  struct Case {
    const char* field;
    void (*spoil)(GameController& gc);
  };
  const Case cases[] = {
      {"a layer named in another's place", [](GameController& gc) { gc.enemyLayer = gc.effectLayer; }},
      {"a state it may not be in", [](GameController& gc) { gc.state = GameController::STATE_LEAVE + 1; }},
      {"a difficulty out of range", [](GameController& gc) { gc.difficulty = 3; }},
      {"unknown music", [](GameController& gc) { gc.music = 99; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ann.processPacket(*forgedCopy(served, [&] {
      const std::int32_t wave = served->wave, state = served->state, difficulty = served->difficulty;
      const std::int32_t music = served->music, taint = served->taintCount;
      const float progress = served->waveProgress;
      const Stats stats = served->waveStats;
      XafBase* const layer = served->enemyLayer;
      served->wave = 17, served->waveProgress = 0.5f, served->taintCount = 3;
      served->waveStats.enemiesKilled = 40, served->waveStats.enemiesSpawned = 50;
      c.spoil(*served);
      return [=] {
        served->wave = wave, served->state = state, served->difficulty = difficulty, served->music = music;
        served->taintCount = taint, served->waveProgress = progress, served->waveStats = stats;
        served->enemyLayer = layer;
      };
    }));
    EXPECT_EQ(1, ann.malformedPackets);
    EXPECT_EQ(before, fields());
    ann.malformedPackets = 0;
  }
  frames(6);
  EXPECT_TRUE(worldsIdentical());
}

// The open overlay is the root's until its close call: a peer may neither destroy it, nor take it
// from a parent, nor name another object in its place, in a copy of the root or in an open call; and a machine joining
// while it is open takes no controller without its starfield. Each such packet is malformed; the client plays on with
// the server's world, and the root's own close still closes the overlay everywhere. With the pause menu open, and again
// with a story stack.
// The controller's states that the test runs build waves, which look up the plan's skins and sounds.
class OpenOverlayChecksTest : public sessiontest::FormationHarness {
 protected:
  void SetUp() override {
    FormationHarness::SetUp();
    addWavePlanResources();
  }
  // Ann joins a game whose story stacks stay open until the server closes them; her machine's and
  // the server's roots and controllers are kept.
  Client& joinAnn() {
    storySeconds = 1000.0;
    Client& ann = join(u"Ann");
    frames(3);
    own = root(ann);
    gc = controller(ann);
    served = root(server());
    servedGc = controller(server());
    return ann;
  }

  MyRootObject* own = nullptr;
  GameController* gc = nullptr;
  MyRootObject* served = nullptr;
  GameController* servedGc = nullptr;
};

TEST_F(OpenOverlayChecksTest, APeerMayNotFreeOrSwapTheOpenOverlay) {
  Client& ann = joinAnn();
  ASSERT_NE(nullptr, ship(ann));
  // Each is opened as the game opens it: the pause menu by the server, which the clients copy; a
  // story stack by every machine in the same state change, as the controller's states open one.
  struct Kind {
    const char* name;
    std::function<void()> open;
  };
  const Kind kinds[] = {
      {"the pause menu",
       [&] {
         onServer([&] {
           Context* menu =
               RuntimeClassManager::getInstance()->findByID(MyRootObject::PAUSE_MENU_CLASS_ID)->create<Context>();
           server().registerObject(menu, 0);
           menu->rpcPostReplicate();
           menu->rpcPostConstruct();
           served->setContextOverlay(menu);
         });
       }},
      {"a story stack",
       [&] {
         shared([this](NetRole& role) {
           Context* stack = StoryOverlay::create();
           role.registerObject(stack, 0);
           dynamic_cast<StoryOverlay*>(stack)->setType(StoryOverlay::TYPE_NEW_GAME);
           stack->rpcPostReplicate();
           stack->rpcPostConstruct();
           root(role)->setContextOverlay(stack);
         });
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    kind.open();
    ASSERT_NE(nullptr, served->contextOverlay);
    const std::int32_t uid = served->contextOverlay->objectUID;
    ASSERT_TRUE(runUntil([&] { return own->contextOverlay != nullptr; }, 12));
    Context* open = own->contextOverlay;
    ASSERT_EQ(uid, open->objectUID);
    std::int32_t refused = ann.malformedPackets;
    auto expectRefused = [&](std::unique_ptr<Packet> packet, const char* what) {
      ann.processPacket(*packet);
      EXPECT_EQ(++refused, ann.malformedPackets) << what;
      EXPECT_EQ(open, own->contextOverlay) << what;
      EXPECT_EQ(open, ann.findObjectOrNull(uid)) << what;
      EXPECT_EQ(nullptr, open->parent) << what;
    };
    auto call = [](RPC&& sent) { return reptest::receivedCall(sent); };
    expectRefused(call(DestroyObjectRpc(own, open)), "destroyed");
    expectRefused(call(RemoveChildRpc(own, open)), "taken from the root");
    Context* const hud = gc->hud;
    Context* const stars = gc->starfield;
    XafBase* const layer = gc->enemyLayer;
    auto copyNaming = [&](const XafBase* overlay) {
      return rootCopyPacket(gc->objectUID, own->playerInfoList->objectUID, overlay ? overlay->objectUID : 0,
                            ann.nextObjectUID);
    };
    ann.processPacket(*copyNaming(open));
    EXPECT_EQ(refused, ann.malformedPackets) << "a copy naming the open overlay changes nothing";
    expectRefused(copyNaming(hud), "a copy naming the HUD");
    expectRefused(copyNaming(stars), "a copy naming the starfield");
    expectRefused(copyNaming(layer), "a copy naming a layer");
    expectRefused(copyNaming(nullptr), "a copy naming none");
    expectRefused(call(SetContextOverlayRpc(own, hud)), "the HUD opened");
    EXPECT_EQ(hud, gc->hud);
    EXPECT_EQ(stars, gc->starfield);
    EXPECT_EQ(layer, gc->enemyLayer);
    frames(10);
    EXPECT_TRUE(worldsIdentical());

    // A machine joining now is sent a controller without its starfield: it refuses the whole state
    // and leaves, and the controller's states that set the stars' speed run on the others.
    ContextBlender* servedStars = servedGc->starfield;
    server().beforeConnect = [&] { servedGc->starfield = nullptr; };
    server().afterConnect = [&] { servedGc->starfield = servedStars; };
    Client& bob = session->addClient(u"Bob");
    const bool left = runUntil([&] { return bob.quitReason == NetRole::QUIT_DISCONNECTED; });
    server().beforeConnect = server().afterConnect = nullptr;
    ASSERT_TRUE(left);
    EXPECT_EQ(1, bob.malformedPackets);
    for (const std::int32_t state :
         {GameController::STATE_ARRIVAL, GameController::STATE_BUILD_WAVE, GameController::STATE_HYPERSPACE}) {
      onServer([&] { servedGc->rpcSetState(state, 0.0); });
      EXPECT_TRUE(runUntil([&] { return gc->state == state; }, 12)) << state;
    }
    onServer([&] { servedGc->rpcSetState(0, 0.0); });
    leave(bob);
    frames(10);
    EXPECT_EQ(refused, ann.malformedPackets);
    EXPECT_TRUE(worldsIdentical());

    // The root's own close closes it everywhere.
    onServer([&] { served->closeContextOverlay(); });
    frames(6);
    for (NetRole* role : machines()) {
      EXPECT_EQ(nullptr, root(*role)->contextOverlay);
      EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    }
    EXPECT_TRUE(worldsIdentical());

    // With none open, the starfield is no overlay either: the close call after it closes nothing.
    ann.processPacket(*call(SetContextOverlayRpc(own, stars)));
    EXPECT_EQ(++refused, ann.malformedPackets) << "the starfield opened";
    ann.processPacket(*call(CloseContextOverlayRpc(own)));
    EXPECT_EQ(refused, ann.malformedPackets);
    EXPECT_EQ(nullptr, own->contextOverlay);
    EXPECT_EQ(stars, gc->starfield);
    EXPECT_EQ(stars, ann.findObjectOrNull(stars->objectUID));
    frames(10);
    EXPECT_TRUE(worldsIdentical());
    EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
    EXPECT_NE(nullptr, ship(ann));
  }
}

// An overlay is the root's alone, open or not: a peer's call or copy never puts it into a child
// list (below the game controller the next draw would draw it again without end, below the player
// list it would tick twice a frame), nor changes the open overlay's own children (the pause menu
// reads its buttons by plain pointers), nor opens a second one over it. Each such packet is
// malformed, and the client draws and ticks its overlay once a frame. With the pause menu open,
// and again with a story stack.
TEST_F(OpenOverlayChecksTest, APeerNeverReachesIntoAnOverlay) {
  Client& ann = joinAnn();
  ASSERT_NE(nullptr, ship(ann));
  // The frozen game behind an overlay draws its HUD, and so this once a draw.
  struct CountingDraw : XafBase {
    void render() override { ++draws; }
    int draws = 0;
  };
  auto* hudDraws = new CountingDraw;
  gc->hud->addChild(hudDraws);
  auto drawsOfOneRender = [&] {
    const int before = hudDraws->draws;
    asRole(ann, [&] { own->render(); });
    return hudDraws->draws - before;
  };
  // A new overlay of the registry's class, registered on the server (and spawned everywhere).
  auto makeOnServer = [&](std::uint32_t classID) {
    Context* made = nullptr;
    onServer([&] {
      made = RuntimeClassManager::getInstance()->findByID(classID)->create<Context>();
      server().registerObject(made, 0);
      made->rpcPostReplicate();
      made->rpcPostConstruct();
    });
    return made;
  };
  // The server's copy of the object with the overlay among its children, as the client reads it.
  auto copyWithChild = [&](XafBase* object, XafBase* child) {
    Packet written(PACKET_FILTER_1);
    asRole(server(), [&] {
      object->BasicLink::addChild(child);
      server().writeCopy(written, object);
      object->BasicLink::removeChild(child);
    });
    auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
    EXPECT_TRUE(written.appendTo(*packet));
    packet->rewindToRead();
    return packet;
  };

  struct Kind {
    const char* name;
    std::uint32_t classID;
  };
  const Kind kinds[] = {{"the pause menu", MyRootObject::PAUSE_MENU_CLASS_ID},
                        {"a story stack", StoryOverlay::CLASS_ID}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    Context* servedOpen = makeOnServer(kind.classID);
    onServer([&] { served->setContextOverlay(servedOpen); });
    // One more of the same kind, spawned but never opened, and a plain object in no list.
    Context* servedSecond = makeOnServer(kind.classID);
    XafBase* servedPlain = nullptr;
    onServer([&] { server().registerObject(servedPlain = new XafBase, 0); });
    ASSERT_TRUE(runUntil([&] { return own->contextOverlay != nullptr; }, 12));
    frames(3);
    Context* open = own->contextOverlay;
    ASSERT_EQ(servedOpen->objectUID, open->objectUID);
    auto* second = xafCast<Context>(ann.findObjectOrNull(servedSecond->objectUID));
    ASSERT_NE(nullptr, second);
    XafBase* plain = ann.findObjectOrNull(servedPlain->objectUID);
    ASSERT_NE(nullptr, plain);
    // The pause menu's buttons and box, which it reads by plain pointers.
    auto childrenOf = [](const XafBase* object) {
      std::vector<const BasicLink*> children;
      for (const BasicLink* child = object->firstChild; child; child = child->next) children.push_back(child);
      return children;
    };
    const std::vector<const BasicLink*> childrenOfOpen = childrenOf(open);
    EXPECT_EQ(1, drawsOfOneRender());
    double clock = open->time;
    frame();
    const double frameStep = open->time - clock;
    ASSERT_GT(frameStep, 0.0);

    struct Case {
      std::string what;
      std::unique_ptr<Packet> packet;
    };
    std::vector<Case> cases;
    auto call = [](RPC&& sent) { return reptest::receivedCall(sent); };
    // Every object that another may be adopted below while it has no parent yet: the root and
    // every pinned object of the frame.
    for (const auto& [uid, object] : ann.objectMap) {
      if (object == open || (!object->bPinned && uid != 1)) continue;
      const std::string name = toUtf8(object->getClass()->getName()) + " " + std::to_string(uid);
      cases.push_back({"the open overlay added below " + name, call(AddChildRpc(object, open))});
      cases.push_back({"the overlay not opened added below " + name, call(AddChildRpc(object, second))});
    }
    for (XafBase* parent : {static_cast<XafBase*>(servedGc), served->playerInfoList}) {
      const std::string name = toUtf8(parent->getClass()->getName());
      cases.push_back({"a copy of " + name + " naming the open overlay", copyWithChild(parent, servedOpen)});
      cases.push_back({"a copy of " + name + " naming the overlay not opened", copyWithChild(parent, servedSecond)});
    }
    cases.push_back({"the open overlay's children deleted", call(DeleteChildrenRpc(open))});
    cases.push_back({"a plain object added below the open overlay", call(AddChildRpc(open, plain))});
    cases.push_back({"a second overlay opened over it", call(SetContextOverlayRpc(own, second))});

    std::int32_t refused = ann.malformedPackets;
    for (Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_NE(nullptr, c.packet);
      ann.processPacket(*c.packet);
      EXPECT_EQ(++refused, ann.malformedPackets);
      EXPECT_EQ(open, own->contextOverlay);
      EXPECT_EQ(nullptr, open->parent);
      EXPECT_EQ(nullptr, second->parent);
      EXPECT_EQ(childrenOfOpen, childrenOf(open));
      EXPECT_EQ(nullptr, plain->parent);
      EXPECT_EQ(1, drawsOfOneRender()) << "the overlay draws the game once";
      clock = open->time;
      frame();
      EXPECT_NEAR(frameStep, open->time - clock, frameStep / 4) << "the overlay ticks once a frame";
    }
    EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);

    // The root's own close closes it everywhere; the one never opened goes as the server deletes it.
    onServer([&] {
      served->closeContextOverlay();
      servedSecond->netDelete();
      servedPlain->netDelete();
    });
    frames(6);
    for (NetRole* role : machines()) EXPECT_EQ(nullptr, root(*role)->contextOverlay);
    EXPECT_EQ(refused, ann.malformedPackets);
    EXPECT_TRUE(worldsIdentical());
  }
}

// What a peer's copy or state call may tell a controller past the last planet (a game won, wave
// 121): only the states that follow the last wave run (the saving, then the players' end or the
// victory, the ending and the leave); each other state would fly a planet the plan has not got, and
// is malformed. The state comes as the game's own server sends it, by the set-state call at once or
// by the state itself followed by the state-change call.
TEST_F(CallReceiveChecksTest, AControllerPastTheLastPlanetTakesOnlyTheStatesThatFollowAWonGame) {
  Client& ann = join(u"Ann");
  frames(3);
  MyRootObject* own = root(ann);
  GameController* gc = controller(ann);
  GameController* servedGc = controller(server());
  auto call = [](RPC&& sent) { return reptest::receivedCall(sent); };
  // The server's copy of its controller with the wave, planet, place and state, as the client
  // reads it.
  auto copyOfController = [&](std::int32_t wave, std::int32_t planet, std::int32_t waveInPlanet, std::int32_t state) {
    Packet written(PACKET_FILTER_1);
    asRole(server(), [&] {
      std::int32_t* fields[] = {&servedGc->wave, &servedGc->planet, &servedGc->waveInPlanet, &servedGc->state};
      std::int32_t values[] = {wave, planet, waveInPlanet, state};
      for (int i = 0; i < 4; ++i) std::swap(*fields[i], values[i]);
      server().writeCopy(written, servedGc);
      for (int i = 0; i < 4; ++i) std::swap(*fields[i], values[i]);
    });
    auto packet = std::make_unique<Packet>(PACKET_FILTER_1, written.getLength());
    EXPECT_TRUE(written.appendTo(*packet));
    packet->rewindToRead();
    return packet;
  };
  constexpr std::int32_t WON = GameController::LAST_PLANET + 1;
  constexpr std::int32_t WAVE_WON = 121;
  // The client as the server has it again: the controller, no overlay, the same UID counter.
  auto restore = [&] {
    if (own->contextOverlay) ann.processPacket(*call(CloseContextOverlayRpc(own)));
    ann.processPacket(*copyOfController(servedGc->wave, servedGc->planet, servedGc->waveInPlanet, servedGc->state));
    ann.processPacket(*rootCopyPacket(gc->objectUID, own->playerInfoList->objectUID, 0, server().nextObjectUID));
    ann.quitReason = NetRole::QUIT_NONE;
  };

  struct Form {
    const char* name;
    std::function<void(std::int32_t)> send;
  };
  const Form forms[] = {
      {"set at once", [&](std::int32_t state) { ann.processPacket(*call(SetStateRpc(gc, state, 0.0))); }},
      {"synchronised, then changed",
       [&](std::int32_t state) {
         ann.processPacket(*call(SyncStateRpc(gc, state)));
         ann.processPacket(*call(GameControllerStateChangeRpc(gc)));
       }},
  };
  struct Case {
    std::int32_t state;
    bool bRuns;
  };
  const Case cases[] = {{GameController::STATE_NEW_GAME, false},     {GameController::STATE_PLANET_INTRO, false},
                        {GameController::STATE_ARRIVAL, false},      {GameController::STATE_PLANET_TITLE, false},
                        {GameController::STATE_BUILD_WAVE, false},   {GameController::STATE_WAVE_INTRO, false},
                        {GameController::STATE_WAVE_RUNNING, false}, {GameController::STATE_WAVE_CLEARED, false},
                        {GameController::STATE_SAVE_PROGRESS, true}, {GameController::STATE_PLANET_CLEARED, false},
                        {GameController::STATE_HYPERSPACE, false},   {GameController::STATE_HYPERSPACE_END, false},
                        {GameController::STATE_ALL_OUT, true},       {GameController::STATE_GAME_OVER, true},
                        {GameController::STATE_VICTORY, true},       {GameController::STATE_ENDING, true},
                        {GameController::STATE_LEAVE_FADE, true},    {GameController::STATE_LEAVE, true},
                        {GameController::STATE_LEAVE + 1, false},    {-1, false}};
  for (const Form& form : forms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ", state " + std::to_string(c.state));
      std::int32_t refused = ann.malformedPackets;
      ann.processPacket(*copyOfController(WAVE_WON, WON, 0, 0));
      ASSERT_EQ(refused, ann.malformedPackets) << "a won game's controller is taken";
      ASSERT_EQ(WON, gc->planet);
      form.send(c.state);
      EXPECT_EQ(c.bRuns ? refused : refused + 1, ann.malformedPackets);
      EXPECT_EQ(c.bRuns ? c.state : 0, gc->state);
      EXPECT_EQ(WON, gc->planet);
      EXPECT_EQ(WAVE_WON, gc->wave);
      if (c.state == GameController::STATE_ENDING) {
        EXPECT_NE(nullptr, own->contextOverlay) << "the ending plays";
      }
      EXPECT_EQ(c.state == GameController::STATE_LEAVE ? NetRole::QUIT_GAME_OVER : NetRole::QUIT_NONE, ann.quitReason);
      restore();
      EXPECT_EQ(c.bRuns ? refused : refused + 1, ann.malformedPackets) << "the server's own state is taken";
    }
  }

  // A copy that puts the controller past the last planet in a state other than those, or the
  // last wave's clearing, is malformed too.
  for (const std::int32_t state :
       std::initializer_list<std::int32_t>{GameController::STATE_PLANET_TITLE, GameController::STATE_WAVE_RUNNING}) {
    SCOPED_TRACE(state);
    const std::int32_t refused = ann.malformedPackets;
    ann.processPacket(*copyOfController(WAVE_WON, WON, 0, state));
    EXPECT_EQ(refused + 1, ann.malformedPackets);
    EXPECT_NE(state, gc->state);
    restore();
  }

  // The clearing of each wave moves the controller on, the last one's past the last planet; one
  // more has no planet to go on to.
  std::int32_t refused = ann.malformedPackets;
  ann.processPacket(*copyOfController(0, 0, 0, GameController::STATE_WAVE_CLEARED));
  for (std::int32_t cleared = 1; cleared <= WAVE_WON; ++cleared)
    ann.processPacket(*call(GameControllerStateChangeRpc(gc)));
  EXPECT_EQ(refused, ann.malformedPackets);
  EXPECT_EQ(WAVE_WON, gc->wave);
  EXPECT_EQ(WON, gc->planet);
  ann.processPacket(*call(GameControllerStateChangeRpc(gc)));
  EXPECT_EQ(++refused, ann.malformedPackets);
  EXPECT_EQ(WAVE_WON, gc->wave);
  EXPECT_EQ(WON, gc->planet);
  restore();
  frames(10);
  EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
  EXPECT_NE(nullptr, ship(ann));
  EXPECT_EQ(refused, ann.malformedPackets);
}

// A ship owns its add-on container, weapon and super weapon by pointer, and its record owns the
// ship: a copy that puts the ship below one of its parts, or the record below its ship, would have
// each delete the other from inside its destructor, and is refused and counted. A tree a peer got
// into that shape anyway (made on the client by hand here) still goes down once, when the server
// deletes the ship or when the player leaves.
TEST_F(CallReceiveChecksTest, NothingGoesBelowWhatItOwns) {
  struct Case {
    const char* copy;
    XafBase* (*owned)(PlayerObject& ship);  // what the copy is of
    XafBase* (*owner)(PlayerObject& ship);  // the child it lists
    bool bLeave;                            // the player leaves, else the server deletes the ship
  };
  const auto theShip = [](PlayerObject& ship) -> XafBase* { return &ship; };
  const Case cases[] = {
      {"the super weapon, listing the ship", [](PlayerObject& ship) { return ship.superWeapon.get(); }, theShip, false},
      {"the super weapon, listing the ship; the player leaves",
       [](PlayerObject& ship) { return ship.superWeapon.get(); }, theShip, true},
      {"the weapon, listing the ship", [](PlayerObject& ship) -> XafBase* { return ship.weapon.get(); }, theShip,
       false},
      {"the add-on container, listing the ship", [](PlayerObject& ship) { return ship.addons.get(); }, theShip, true},
      {"the ship, listing its record", theShip, [](PlayerObject& ship) { return ship.getOwner(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    Client& ann = join(u"Ann");
    frames(3);
    PlayerObject* served = ship(server());
    PlayerObject* own = ship(ann);
    ASSERT_NE(nullptr, served);
    ASSERT_NE(nullptr, own);
    XafBase* owned = c.owned(*own);
    XafBase* owner = c.owner(*own);
    ASSERT_NE(nullptr, owned);
    ASSERT_NE(nullptr, owner);
    XafBase* const ownerParent = owner->getParentObject();
    const std::int32_t shipUID = own->objectUID, ownedUID = owned->objectUID;

    ann.processPacket(*copyAdopting(c.owned(*served), c.owner(*served)));
    EXPECT_EQ(1, ann.malformedPackets);
    EXPECT_EQ(ownerParent, owner->getParentObject());

    asRole(ann, [&] {
      ownerParent->removeChild(owner);
      owned->addChild(owner);
    });
    if (c.bLeave) {
      leave(ann);
    } else {
      onServer([&] { served->netDelete(); });
      frames(10);
      EXPECT_TRUE(goneFrom(ann, shipUID));
      EXPECT_TRUE(goneFrom(ann, ownedUID));
      EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
      leave(ann);
    }
    frames(3);
    EXPECT_EQ(nullptr, player(server(), 0));
  }
}

// A record deletes its ship with itself: one that a peer puts among that ship's children, naming
// it as its ship, goes with the ship, which goes once. Every machine plays on.
TEST_F(CallReceiveChecksTest, ARecordAmongItsOwnShipsChildrenGoesWithTheShipOnce) {
  Client& ann = join(u"Ann");
  frames(3);
  PlayerObject* served = ship(server());
  ASSERT_NE(nullptr, served);
  const std::int32_t shipUID = served->objectUID;
  std::int32_t recordUID = 0;
  onServer([&] {
    auto* record = new PlayerInfo;
    server().registerObject(record, 0);
    recordUID = record->objectUID;
    record->ship.set(served);
    served->rpcAddChild(record);
  });
  frames(3);
  auto* copy = find<PlayerInfo>(ann, recordUID);
  ASSERT_NE(nullptr, copy);
  ASSERT_EQ(ship(ann), copy->getParentObject());
  // The client's copy names the ship too, as a copy of the record's fields would.
  asRole(ann, [&] { copy->ship.set(ship(ann)); });
  onServer([&] { served->netDelete(); });
  frames(10);
  for (NetRole* role : {static_cast<NetRole*>(&server()), static_cast<NetRole*>(&ann)}) {
    EXPECT_EQ(nullptr, role->findObjectOrNull(shipUID));
    EXPECT_EQ(nullptr, role->findObjectOrNull(recordUID));
  }
  EXPECT_EQ(NetRole::QUIT_NONE, ann.quitReason);
  EXPECT_EQ(0, ann.malformedPackets);
}

}  // namespace
