// The player's ship in a session: built by the player record on every machine with the same UIDs,
// its states and their timings, the weapon it installs (and lowers on a hit), the last life, what a
// late joiner receives, the speech bubble, the saved-game part and what a peer may not send.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "core/Packet.h"
#include "core/RuntimeClass.h"
#include "core/TextUtils.h"
#include "net/EngineCalls.h"
#include "player/CollisionCircle.h"
#include "player/PlayerObject.h"
#include "player/PlayerObjectCalls.h"
#include "player/Weapon.h"
#include "player/WeaponDefault.h"
#include "render/MovingTextLabel.h"
#include "render/NamedResources.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "runtime/ProfileManager.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "session/PlayerInfoCalls.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

class ShipTest : public SessionHarness {
 protected:
  // Frames until the server's ship of the player is in the state; the frames it took.
  int framesUntil(std::int32_t state, std::int32_t playerID = 0) {
    int count = 0;
    EXPECT_TRUE(runUntil([&] {
      ++count;
      return ship(server(), playerID)->state == state;
    })) << "state "
        << state;
    return count;
  }
  void hit(std::int32_t playerID = 0) {
    onServer([&] { ship(server(), playerID)->rpcSetState(PlayerObject::STATE_HIT, 0.0); });
  }
  // A wave runs: the controller in its running state with an enemy stand-in that keeps it so.
  void runWave() {
    GameController* gc = controller(server());
    onServer([&] {
      auto* enemy = new XafBase;
      server().registerObject(enemy, 0);
      gc->enemyLayer->rpcAddChild(enemy);
      gc->rpcSetState(GameControllerInterface::STATE_WAVE_RUNNING, 0.0);
    });
  }
};

TEST_F(ShipTest, AJoiningPlayersShipAppearsEverywhereAndEntersAfterOneAndTwoSeconds) {
  join(u"Ann");
  PlayerObject* own = ship(server());
  ASSERT_NE(nullptr, own);
  const int toEnter = framesUntil(PlayerObject::STATE_ENTER);
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    PlayerObject* copy = ship(*role);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(own->objectUID, copy->objectUID);
    EXPECT_EQ(controller(*role)->playerLayer, copy->parent);
    EXPECT_EQ(player(*role, 0), copy->owner.get());
    ASSERT_NE(nullptr, copy->weapon.get());
    EXPECT_EQ(own->weapon->objectUID, copy->weapon->objectUID);
    EXPECT_NE(nullptr, dynamic_cast<WeaponDefault*>(copy->weapon.get()));
    EXPECT_EQ(0, copy->weapon->powerLevel);
    EXPECT_EQ(player(*role, 0), copy->weapon->owner.get());
    ASSERT_NE(nullptr, copy->addons.get());
    EXPECT_EQ(own->addons.get()->objectUID, copy->addons.get()->objectUID);
    CollisionCircle* circle = copy->getCircle(0);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(nullptr, copy->getCircle(1)) << "one circle";
    EXPECT_EQ(own->getCircle(0)->objectUID, circle->objectUID);
    EXPECT_EQ(18.0f, circle->radius);
    EXPECT_TRUE(circle->bPrimary);
    EXPECT_TRUE(circle->bEnabled) << "enabled as the ship enters";
    EXPECT_EQ(PlayerObject::STATE_ENTER, copy->state);
    // Entering: pushed 256 units down, cool. (The teleport a quarter screen below the centre lasts
    // until the next frame places the ship from the controls again.)
    EXPECT_EQ(-256.0f, copy->recoilAmount);
    EXPECT_EQ(1, static_cast<sessiontest::RecordingExhaust*>(copy->exhaust.get())->clears);
  }
  const int toAlive = framesUntil(PlayerObject::STATE_ALIVE);
  EXPECT_NEAR(60, toEnter, 1) << "a second in appear";
  EXPECT_NEAR(60, toAlive + 6, 1) << "a second in enter";
  frames(6);
  for (NetRole* role : machines()) EXPECT_EQ(PlayerObject::STATE_ALIVE, ship(*role)->state);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipTest, TheShipAppearsDisabledAndTakesThePlayersColours) {
  join(u"Ann");
  join(u"Ben");
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    for (std::int32_t id : {0, 1}) {
      PlayerObject* copy = ship(*role, id);
      ASSERT_NE(nullptr, copy);
      EXPECT_FALSE(copy->getCircle(0)->bEnabled) << "no collision before the ship enters";
      EXPECT_EQ(id, static_cast<sessiontest::RecordingExhaust*>(copy->exhaust.get())->colour);
      // The thrusters show the player's frame of the exhaust sprite.
      EXPECT_EQ(findTexture(u"exhaustSpaceship")->skins[static_cast<std::size_t>(id)].get(), copy->thrusterLeft.pSkin);
      EXPECT_EQ(copy->thrusterLeft.pSkin, copy->thrusterRight.pSkin);
    }
  }
}

TEST_F(ShipTest, AHitTakesALifeLowersTheWeaponAndBringsTheShipBack) {
  join(u"Ann");
  struct Case {
    std::int32_t level;
    std::int32_t after;  // max(level - 5, level / 2)
  };
  const Case cases[] = {{20, 15}, {8, 4}, {1, 0}, {0, 0}};
  std::int32_t lives = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    framesUntil(PlayerObject::STATE_ALIVE);
    onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, c.level); });
    frames(3);
    const std::int32_t lost = controller(server())->waveStats.livesLost;
    hit();
    frames(6);
    --lives;
    for (NetRole* role : machines()) {
      SCOPED_TRACE(toUtf8(role->playerName));
      PlayerObject* copy = ship(*role);
      EXPECT_EQ(PlayerObject::STATE_HIT, copy->state);
      EXPECT_EQ(c.after, copy->weapon->powerLevel);
      EXPECT_EQ(WEAPON_DEFAULT, copy->weapon->weaponType);
      EXPECT_FALSE(copy->getCircle(0)->bEnabled);
      EXPECT_EQ(lives, player(*role, 0)->lives);
      EXPECT_EQ(lost + 1, controller(*role)->waveStats.livesLost);
    }
    EXPECT_NEAR(60 - 6, framesUntil(PlayerObject::STATE_APPEAR), 1) << "back to appear a second after the hit";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipTest, TheLastLifeOfANetworkShipEndsOutWithTheMessagesOnItsOwnersMachine) {
  texts.set(1249, u"You have lost all your lives.");
  texts.set(1250, u"Press fire to play along (your score won't increase).");
  Client& ann = join(u"Ann");
  Client& ben = join(u"Ben");
  runWave();
  framesUntil(PlayerObject::STATE_ALIVE);
  onServer([&] { player(server(), 0)->setLives(1); });
  effects.messengerTexts.clear();
  hit();
  frames(6);
  EXPECT_TRUE(player(server(), 0)->bOut);
  EXPECT_NEAR(60 - 6, framesUntil(PlayerObject::STATE_OUT), 1);
  frames(6);
  for (NetRole* role : machines()) EXPECT_EQ(PlayerObject::STATE_OUT, ship(*role)->state);
  std::vector<std::string> shown;
  for (const auto& each : effects.messengerTexts) {
    EXPECT_EQ(&ann, each.role) << "only on the owner's machine";
    EXPECT_EQ(10.0, each.seconds);
    shown.push_back(toUtf8(each.text));
  }
  EXPECT_EQ((std::vector<std::string>{"You have lost all your lives.",
                                      "Press fire to play along (your score won't increase)."}),
            shown);
  (void)ben;
  EXPECT_TRUE(worldsIdentical());

  // Without a running wave the ship goes out silently.
  onServer([&] { player(server(), 1)->setLives(1); });
  onServer([&] { controller(server())->rpcSetState(0, 0.0); });  // parked, as between tests
  framesUntil(PlayerObject::STATE_ALIVE, 1);
  effects.messengerTexts.clear();
  hit(1);
  framesUntil(PlayerObject::STATE_OUT, 1);
  frames(6);
  EXPECT_EQ(PlayerObject::STATE_OUT, ship(ben, 1)->state);
  EXPECT_TRUE(effects.messengerTexts.empty());
}

class SoloShipTest : public ShipTest {
 protected:
  SoloShipTest() { options.gameType = NetRole::GAME_LOCAL; }
};

TEST_F(SoloShipTest, TheLastLifeOfASoloShipLeavesItHitForGood) {
  join(u"Ann");
  runWave();
  framesUntil(PlayerObject::STATE_ALIVE);
  onServer([&] { player(server(), 0)->setLives(1); });
  hit();
  frames(150);
  for (NetRole* role : machines()) {
    EXPECT_EQ(PlayerObject::STATE_HIT, ship(*role)->state);
    EXPECT_EQ(PlayerObject::STATE_HIT, ship(*role)->stateGoto) << "nothing pending";
  }
  EXPECT_TRUE(effects.messengerTexts.empty());
}

TEST_F(ShipTest, ALateJoinerReceivesTheStateThePendingStateAndTheTimeInState) {
  join(u"Ann");
  framesUntil(PlayerObject::STATE_ENTER);
  frames(30);
  Client& ben = join(u"Ben");
  PlayerObject* seen = ship(ben);
  ASSERT_NE(nullptr, seen);
  const PlayerObject* own = ship(server());
  EXPECT_EQ(PlayerObject::STATE_ENTER, seen->state);
  EXPECT_EQ(PlayerObject::STATE_ALIVE, seen->stateGoto);
  EXPECT_NEAR(own->timeInState, seen->timeInState, 0.1);
  EXPECT_GT(seen->timeInState, 0.4);
  EXPECT_GT(own->stateLeft, 0.0);
  EXPECT_EQ(0.0, seen->stateLeft) << "the time left of the pending switch is the server's";
  EXPECT_EQ(own->weapon->objectUID, seen->weapon->objectUID);
  EXPECT_EQ(own->addons.get()->objectUID, seen->addons.get()->objectUID);
  EXPECT_TRUE(seen->getCircle(0)->bEnabled);
  // The late joiner enters alive when the server says so.
  framesUntil(PlayerObject::STATE_ALIVE);
  frames(6);
  EXPECT_EQ(PlayerObject::STATE_ALIVE, seen->state);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipTest, SayShowsTheKeysTextOrTheTextSentOnTheClientsOnly) {
  texts.set(900, u"OVERHEAT!");
  Client& ann = join(u"Ann");
  struct Case {
    std::int32_t key;
    const char16_t* text;
    const char* shown;
  };
  const Case cases[] = {
      {0, u"Hello there", "Hello there"},
      {900, u"ignored", "OVERHEAT!"},
      // A key beyond the table (or below 0) from the server shows the text that came with it.
      {TextTable::STRINGCOUNT, u"beyond", "beyond"},
      {-4, u"below", "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    effects.bubbleTexts.clear();
    const int beeps = voicesOf(u"speechBeep");
    onServer([&] { ship(server())->say(c.key, c.text, 3.0); });
    frames(3);
    ASSERT_EQ(1u, effects.bubbleTexts.size());
    EXPECT_EQ(&ann, effects.bubbleTexts[0].role);
    EXPECT_EQ(ship(ann)->speechBubble.get(), effects.bubbleTexts[0].target);
    EXPECT_EQ(c.shown, toUtf8(effects.bubbleTexts[0].text));
    EXPECT_EQ(3.0, effects.bubbleTexts[0].seconds);
    EXPECT_EQ(beeps + 1, voicesOf(u"speechBeep"));
  }
}

// The bubble (200 units wide here) stands right of the hull; near the right edge of the 800-unit
// screen it goes to the hull's left, mirrored, and stays there until the left edge would cut it.
TEST(ShipBubble, TheSpeechBubbleStaysOnTheScreenBesideTheShip) {
  struct Case {
    bool bWasMirrored;
    float x;
    bool bMirrored;
  };
  // On the right a bubble beside a ship at x reaches x + 210; on the left, x - 210.
  const Case cases[] = {{false, -300.0f, false}, {false, 190.0f, false}, {false, 191.0f, true},
                        {true, 0.0f, true},      {true, -190.0f, true},  {true, -191.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.bWasMirrored ? " mirrored" : ""));
    EXPECT_EQ(c.bMirrored, PlayerObject::isBubbleMirrored(c.bWasMirrored, c.x, 200.0f, 400.0f));
  }
}

// The ship places its bubble by that rule as it ticks; a new text starts on the right again.
TEST_F(ShipTest, TheShipsBubbleFollowsItOnTheSideThatHoldsIt) {
  Client& ann = join(u"Ann");
  framesUntil(PlayerObject::STATE_ALIVE);
  auto frame = std::make_unique<Skin>();
  frame->width = 20.0f;
  PlayerObject& seen = *ship(ann);
  Renderable& bubble = *seen.speechBubble;
  bubble.setSkin(frame.get());
  frames(2);
  EXPECT_EQ(1.0f, bubble.scale.x);
  EXPECT_EQ(seen.position + Vector3f(10.0f, 10.0f, 0.0f), bubble.position);
  // Turned to the left, it stays there while it fits on both sides.
  bubble.setScale(-1.0f, 1.0f, 1.0f);
  frames(2);
  EXPECT_EQ(-1.0f, bubble.scale.x);
  EXPECT_EQ(seen.position + Vector3f(-10.0f, 10.0f, 0.0f), bubble.position);
  onServer([&] { ship(server())->say(0, u"Hi", 3.0); });
  frames(3);
  EXPECT_EQ(1.0f, bubble.scale.x);
  bubble.setSkin(nullptr);
}

TEST_F(ShipTest, TheSavedGamePartRestoresTheWeaponNoHigherThanTheLastLevelForAMission) {
  join(u"Ann");
  frames(3);
  // Writing records the level as the profile's last power level.
  onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 12); });
  frames(3);
  records->saveGame(SAVEGAME_WAVE, [&](Packet& packet) {
    asRole(server(), [&] { ship(server())->serializeSavegame(SAVEGAME_WAVE, packet); });
  });
  EXPECT_EQ(12, records->lastPowerLevel);
  struct Case {
    std::int32_t kind;
    std::int32_t lastPowerLevel;
    std::int32_t installed;
  };
  const Case cases[] = {{SAVEGAME_WAVE, 9, 9}, {SAVEGAME_PLANET, 9, 12}, {SAVEGAME_WAVE, 15, 12}};
  records->savedGames[SAVEGAME_PLANET] = records->savedGames[SAVEGAME_WAVE];
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", last level " + std::to_string(c.lastPowerLevel));
    onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 1); });
    records->lastPowerLevel = c.lastPowerLevel;
    std::unique_ptr<Packet> saved = records->loadSavegamePacket(c.kind);
    onServer([&] { ship(server())->serializeSavegame(c.kind, *saved); });
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(c.installed, ship(*role)->weapon->powerLevel);
  }
  // A damaged save game that names no weapon restores nothing.
  records->saveGame(SAVEGAME_WAVE, [](Packet& packet) {
    std::int32_t type = 9, level = 3;
    packet.doInt(type);
    packet.doInt(level);
  });
  std::unique_ptr<Packet> damaged = records->loadSavegamePacket(SAVEGAME_WAVE);
  onServer([&] { ship(server())->serializeSavegame(SAVEGAME_WAVE, *damaged); });
  EXPECT_TRUE(damaged->isMalformed());
  frames(3);
  EXPECT_EQ(12, ship(client(0))->weapon->powerLevel);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipTest, ARecoilGivesWayOnlyToAStrongerOneOrOnceItHasRunOut) {
  join(u"Ann");
  struct Case {
    float fractionBefore;  // 0: the running recoil has run out
    float amount;
    float decay;
    float amountAfter;
    float decayAfter;
  };
  const Case cases[] = {
      {0.0f, -16.0f, 4.0f, -16.0f, 4.0f},    // taken
      {1.0f, -8.0f, 2.0f, -16.0f, 4.0f},     // weaker while running: dropped
      {0.5f, 16.0f, 2.0f, 16.0f, 2.0f},      // as strong: taken
      {0.5f, -256.0f, 1.0f, -256.0f, 1.0f},  // stronger: taken
      {0.0f, -8.0f, 4.0f, -8.0f, 4.0f},      // any once it has run out
  };
  asRole(server(), [&] {
    PlayerObject* own = ship(server());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.amount);
      own->recoilFraction = c.fractionBefore;
      own->local_recoil(c.amount, c.decay);
      EXPECT_EQ(c.amountAfter, own->recoilAmount);
      EXPECT_EQ(c.decayAfter, own->recoilDecayRate);
      EXPECT_EQ(c.amountAfter == c.amount ? 1.0f : c.fractionBefore, own->recoilFraction);
      EXPECT_EQ(Vector3f(0.0f, own->recoilAmount * own->recoilFraction * own->recoilFraction, 0.0f),
                own->getRecoilOffset());
    }
  });
}

TEST_F(ShipTest, AnOverheatLocksEveryMachineAndShowsItsWarningOnTheClients) {
  texts.set(900, u"OVERHEAT!");
  Client& ann = join(u"Ann");
  auto labels = [&](NetRole& role) {
    std::vector<MovingTextLabel*> found;
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      if (auto* label = dynamic_cast<MovingTextLabel*>(static_cast<XafBase*>(link))) found.push_back(label);
    return found;
  };
  // Spent heat: the server's frame would release a lock found at full heat at once.
  onServer([&] {
    ship(server())->setHeat(0.0f);
    ship(server())->sendOverheated(true);
  });
  frames(3);
  for (NetRole* role : machines()) EXPECT_TRUE(ship(*role)->bOverheated);
  EXPECT_TRUE(labels(server()).empty()) << "the server's world shows nothing";
  const std::vector<MovingTextLabel*> shown = labels(ann);
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ(u"OVERHEAT!", shown[0]->text);
  EXPECT_EQ(0xffff8000u, shown[0]->color.argb);
  EXPECT_EQ(Vector3f(0.0f, 64.0f, 0.0f), shown[0]->velocity);
  EXPECT_EQ(1.5, shown[0]->lifetime);
  EXPECT_EQ(1, voicesOf(u"overheat"));
  onServer([&] { ship(server())->sendOverheated(false); });
  frames(3);
  for (NetRole* role : machines()) EXPECT_FALSE(ship(*role)->bOverheated);
  EXPECT_EQ(1, voicesOf(u"overheat")) << "the release is silent";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShipTest, APeerMayNotInstallAnUnknownWeaponNorBuildAShipTwice) {
  Client& ann = join(u"Ann");
  frames(3);
  asRole(ann, [&] {
    PlayerObject* copy = ship(ann);
    for (std::int32_t type : {-1, 7, 99})
      EXPECT_FALSE(PlayerObjectInstallWeaponRpc(copy, type, 0).isWellFormed()) << type;
    for (std::int32_t type : {0, 6}) EXPECT_TRUE(PlayerObjectInstallWeaponRpc(copy, type, 0).isWellFormed()) << type;
    EXPECT_FALSE(PlayerObjectConstructRpc(copy, player(ann, 0)).isWellFormed()) << "already built";
    EXPECT_FALSE(PlayerConstructRpc(player(ann, 0), 1, 0, u"Ann").isWellFormed()) << "the record has its ship";
  });
}

// A record deletes its ship with itself: a record from a peer that names anything but a ship (here
// the controller) as its ship is malformed and keeps none.
TEST_F(ShipTest, APeerMayNotGiveARecordAnythingButAShip) {
  Client& ann = join(u"Ann");
  frames(3);
  asRole(ann, [&] {
    Packet written(PACKET_FILTER_1);
    PlayerInfo forged;
    forged.ship.set(controller(ann));
    forged.serializeFields(written);
    forged.ship.set(nullptr);
    Packet received(PACKET_FILTER_1, written.getLength());
    ASSERT_TRUE(written.appendTo(received));
    received.rewindToRead();
    PlayerInfo copy;
    copy.serializeFields(received);
    EXPECT_TRUE(received.isMalformed());
    EXPECT_EQ(nullptr, copy.ship.get());
  });
  EXPECT_NE(nullptr, controller(ann));
}

// A ship that a peer made and placed without building it (no player record) stands on a client's
// player layer: its client part cannot run, and the client's frames go on.
TEST_F(ShipTest, AClientTicksAShipThatAPeerLeftWithoutItsPlayerRecord) {
  Client& ann = join(u"Ann");
  frames(3);
  std::int32_t uid = 900;
  Packet written(PACKET_FILTER_1);
  auto command = static_cast<std::uint8_t>(NetRole::NetCommand::SPAWNNAMED);
  written.doBits(command, 2);
  const RuntimeClass* kind = &PlayerObject::staticClass();
  written.doClassID(kind);
  written.doUInt(uid);
  Packet spawn(PACKET_FILTER_1, written.getLength());
  ASSERT_TRUE(written.appendTo(spawn));
  spawn.rewindToRead();
  ann.processPacket(spawn);
  auto* bare = find<PlayerObject>(ann, uid);
  ASSERT_NE(nullptr, bare);
  AddChildRpc place(controller(ann)->playerLayer, bare);
  ann.processPacket(*reptest::receivedCall(place));
  EXPECT_EQ(0, ann.malformedPackets);
  ASSERT_EQ(controller(ann)->playerLayer, bare->getParentObject());
  frames(10);
  EXPECT_EQ(bare, find<PlayerObject>(ann, uid));
}

}  // namespace
