// The chicken across a server and its client: health, points, skin and carried table by planet,
// the special chicken, flight with its bob, wing beat and banking, eggs that fall alike
// everywhere, hits and deaths with their sounds and effects, the blink, and the skins a peer may
// not send.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/ChickenCalls.h"
#include "enemy/Navigator.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/Texture.h"
#include "runtime/GameConfiguration.h"
#include "support/EggTestSupport.h"
#include "support/FatalText.h"

namespace {

using enemytest::Chickens;

// Each test sets up the game state, builds chickens through the chickens helper and runs a few
// frames so that the server's messages reach the client. It then looks the chicken up by UID on
// both machines and compares the two copies. Sounds, feathers, broken eggs and draws are read from
// what the harness recorded. Those records and the voice counts add up over a test, so checks
// either compare with an earlier count or expect the running total.
class ChickenTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};

  // The detail hangs off the one global configuration, not off a machine, so it changes for server
  // and client together.
  void setDetail(std::int32_t detail) { global->gameConfiguration->detail = detail; }

  // The chicken of the UID on a machine.
  Chicken* chickenOn(NetRole& role, std::int32_t uid) { return find<Chicken>(role, uid); }

  // The smoke bursts a machine's death effects left in its effect layer.
  int smokeOn(NetRole& role) {
    int count = 0;
    // The layer is a linked list of BasicLink, so a link is first taken down to XafBase, and the
    // dynamic_cast then asks for its real type.
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      if (dynamic_cast<SmokeBurst*>(static_cast<XafBase*>(link))) ++count;
    return count;
  }
};

TEST_F(ChickenTest, HealthPointsSkinAndCarriedTableFollowThePlanet) {
  join(u"Ann");
  struct Case {
    std::int32_t planet;
    std::int32_t difficulty;
    float progress;
    std::int32_t health, points, skin;
    float atomChance, giftChance;
  };
  // The rows fit simple rules. Health is 100 × planet with a floor of 100. Points are 1000 + 100
  // for each planet past the first, times 3 for each step of difficulty: planet 12 at difficulty 2
  // gives 2100 × 9 = 18900. The atom's chance is 1 / (45 − 15 × progress) and the gift's 1 / (50 −
  // 20 × progress), so progress 0.5 gives 1/37.5 and 1/40.
  const Case cases[] = {
      {0, 0, 0.0f, 100, 1000, 0, 1.0f / 45.0f, 1.0f / 50.0f},
      {1, 0, 0.0f, 100, 1000, 0, 1.0f / 45.0f, 1.0f / 50.0f},
      {2, 1, 0.1f, 200, 3300, 3, 1.0f / 43.5f, 1.0f / 48.0f},
      {9, 0, 0.5f, 900, 1800, 21, 1.0f / 37.5f, 1.0f / 40.0f},
      {10, 0, 0.8f, 1000, 1900, 0, 1.0f / 33.0f, 1.0f / 34.0f},
      {12, 2, 1.0f, 1200, 18900, 24, 1.0f / 30.0f, 1.0f / 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("planet " + std::to_string(c.planet));
    // Planet, progress and difficulty are set before the build, so that the new chicken starts out
    // under them. Chickens of earlier rows are not removed here, which is why the checks go by
    // UID.
    setPlanet(c.planet, c.progress);
    setDifficulty(c.difficulty);
    const std::int32_t uid = chickens.buildChicken();
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      Chicken* chicken = chickenOn(*role, uid);
      ASSERT_NE(nullptr, chicken);
      EXPECT_EQ(u"_1fba92f5", chicken->getClass()->getName());
      EXPECT_EQ(c.health, chicken->health);
      std::int32_t points = 0;
      // The points are worked out with the checked machine as the current role; the plain fields
      // around it can be read from outside.
      asRole(*role, [&] { points = chicken->calcPoints(); });
      EXPECT_EQ(c.points, points);
      EXPECT_EQ(c.skin, chicken->skin);
      // Both machines run in one process and look skins up by name, so comparing pointers is
      // enough to prove the right skin.
      EXPECT_EQ(findSkin(formatString(u"chickenBody:%d", c.skin)), chicken->pSkin);
      EXPECT_EQ(3.0, chicken->attackIntervalMin);
      EXPECT_EQ(30.0, chicken->attackIntervalMax);
      EXPECT_EQ(1, chicken->burstCount);
      EXPECT_FLOAT_EQ(c.atomChance, chicken->carriedChance[Enemy::CARRIED_ATOM]);
      EXPECT_FLOAT_EQ(c.giftChance, chicken->carriedChance[Enemy::CARRIED_GIFT]);
      // These are the chances that no row changes. The atom's and the gift's follow the progress
      // and have their own checks above, so this comparison starts at CARRIED_FOOD_1.
      const std::array<float, Enemy::CARRIED_KINDS> expectedRest = {0, 0, 0.014285714f, 0, 0, 0, 0, 0, 0, 0.05f, 0.8f};
      for (int kind = Enemy::CARRIED_FOOD_1; kind < Enemy::CARRIED_KINDS; ++kind)
        EXPECT_EQ(expectedRest[kind], chicken->carriedChance[kind]) << "kind " << kind;
      const std::array<std::int32_t, Enemy::CARRIED_KINDS> expectedCounts = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
      EXPECT_EQ(expectedCounts, chicken->carriedCount);
      // One circle of radius 16, 8 below the body, listed for the player shots.
      CollisionCircle* circle = chicken->getCircle(0);
      ASSERT_NE(nullptr, circle);
      EXPECT_EQ(16.0f, circle->radius);
      EXPECT_EQ(Vector3f(0.0f, -8.0f, 0.0f), circle->offset);
      // A null for the next index shows that there is exactly one circle.
      EXPECT_EQ(nullptr, chicken->getCircle(1));
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenTest, TheSpecialChickenKeepsItsGoldenSkinAndCarriesThreeCoins) {
  join(u"Ann");
  const std::int32_t special = chickens.buildChicken(true);
  const std::int32_t plain = chickens.buildChicken(false);
  // The builders send the skin of the wave after the construct.
  shared([=](NetRole& role) {
    find<Chicken>(role, special)->setSkin(7);
    find<Chicken>(role, plain)->setSkin(7);
  });
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    Chicken* golden = chickenOn(*role, special);
    // The 7 sent above did not take: a special chicken holds on to 24, while the plain one below,
    // sent the same number, changes.
    EXPECT_EQ(24, golden->skin);
    EXPECT_EQ(findSkin(u"chickenBody:24"), golden->pSkin);
    // The chance of 1 and the count of 3 belong together: one entry says how likely the drop is,
    // the other how many come. The plain chicken has 0 in both.
    EXPECT_EQ(1.0f, golden->carriedChance[Enemy::CARRIED_COIN_2]);
    EXPECT_EQ(3, golden->carriedCount[Enemy::CARRIED_COIN_2]);
    EXPECT_EQ(0.8f, golden->carriedChance[Enemy::CARRIED_FOOD_0]) << "besides its other drops";
    Chicken* other = chickenOn(*role, plain);
    EXPECT_EQ(7, other->skin);
    EXPECT_EQ(findSkin(u"chickenBody:7"), other->pSkin);
    EXPECT_EQ(0.0f, other->carriedChance[Enemy::CARRIED_COIN_2]);
    EXPECT_EQ(0, other->carriedCount[Enemy::CARRIED_COIN_2]);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenTest, BankingTiltsTheBodyAndOtherwiseItTurnsWithItsPath) {
  join(u"Ann");
  struct Case {
    const char* what;
    bool bBanking;
    float heading;
    float roll;
  };
  // A banking body leans by −0.5 × cos(heading), so right gives −0.5 and left 0.5. A turning body
  // is rotated by its heading less a quarter turn, because its picture points up: heading up needs
  // no rotation.
  const Case cases[] = {
      {"banking, heading right", true, 0.0f, -0.5f},
      {"banking, heading left", true, FULL_TURN / 2.0f, 0.5f},
      {"turning, heading right", false, 0.0f, -QUARTER_TURN},
      {"turning, heading up", false, QUARTER_TURN, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback runs on the server and on the client, so both navigators start from the same
    // placement.
    const std::int32_t uid = chickens.buildChicken(false, [c](Chicken& chicken) {
      chicken.getNavigator()->setPlacement(Vector3f(50.0f, 60.0f, 0.0f), c.heading, 0.0f);
      chicken.setBanking(c.bBanking);
    });
    frames(6);
    for (NetRole* role : machines()) {
      Chicken* chicken = chickenOn(*role, uid);
      EXPECT_EQ(c.bBanking, chicken->bBanking);
      EXPECT_NEAR(c.roll, chicken->rotation.z, 1e-6f);
      // The bob: 4 up and down around the path once per beat, squashed at constant area.
      const float bob = std::cos(FULL_TURN * chicken->flapPhase);
      EXPECT_FLOAT_EQ(50.0f, chicken->position.x);
      // The bob comes from this machine's own phase, so the check holds at whatever moment of the
      // beat the copy is. At phase 0 the bob is 1: y is 56 and the width 1.03125. Half a beat
      // later it is −1: y is 64 and the width 0.96875, with the height making up the area.
      EXPECT_NEAR(60.0f - 4.0f * bob, chicken->position.y, 1e-4f);
      EXPECT_FLOAT_EQ(1.0f, chicken->scale.x * chicken->scale.y);
      EXPECT_FLOAT_EQ(1.0f + bob / 32.0f, chicken->scale.x);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenTest, ChickensFlapAndDropEggsThatFallAlikeOnEveryMachineAndBreak) {
  Client& ann = join(u"Ann");
  setPlanet(3, 0.25f);
  std::map<NetRole*, float> phases;
  const std::int32_t uid = chickens.buildChicken(false, [&phases](Chicken& chicken) {
    chicken.getNavigator()->setPlacement(Vector3f(-120.0f, -80.0f, 0.0f), 0.0f, 0.0f);
    // The phase is taken while the chicken is being built. It moves on with each machine's frames,
    // so a later reading would compare two different moments.
    phases[THEROLE] = chicken.flapPhase;
  });
  frames(3);
  // Two entries prove that the callback ran on both machines, without which the comparison below
  // could pass on a default zero.
  ASSERT_EQ(2u, phases.size());
  EXPECT_EQ(phases[&server()], phases[&ann]) << "the wing beat is a shared draw";

  // The wings run through their frames over one beat, on the client.
  Texture* wingFrames = findTexture(u"chickenWings");
  std::set<Skin*> framesSeen;
  for (int i = 0; i < 60; ++i) {
    frame();
    framesSeen.insert(chickenOn(ann, uid)->wings.pSkin);
  }
  // Sampling once a frame for a second may step over one picture, so one fewer than the full
  // number is accepted.
  EXPECT_GE(framesSeen.size(), std::size_t{Chickens::WING_FRAMES - 1});
  for (Skin* shown : framesSeen) {
    bool bWingFrame = false;
    // The texture owns its skins, so a shown skin is a wing frame when its address is among them.
    for (const auto& skin : wingFrames->skins) bWingFrame = bWingFrame || skin.get() == shown;
    EXPECT_TRUE(bWingFrame);
  }

  // Two attacks, as the server's attack timer sends them.
  for (int i = 0; i < 2; ++i) {
    onServer([&] {
      Chicken* chicken = chickenOn(server(), uid);
      chicken->attack(chicken->position, 0);
    });
    frames(2);
  }
  frames(3);
  // From here on this name hides the harness method onServer, so code that has to run on the
  // server must stand above this line.
  const std::vector<Egg*> onServer = chickens.eggsOn(server());
  const std::vector<Egg*> onClient = chickens.eggsOn(ann);
  ASSERT_EQ(2u, onServer.size());
  ASSERT_EQ(2u, onClient.size());
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(onServer[i]->objectUID, onClient[i]->objectUID);
    EXPECT_EQ(onServer[i]->velocity, onClient[i]->velocity) << "the speed is a shared draw";
    const float speed = -onServer[i]->velocity.y;
    // The progress of 0.25 set at the start gives the upper bound: 50 + 50 + 200 × 0.25 = 150,
    // itself excluded.
    EXPECT_GE(speed, 50.0f);
    EXPECT_LT(speed, 50.0f + 50.0f + 200.0f * 0.25f);
    EXPECT_NEAR(0.0f, onServer[i]->velocity.x, 1e-4f) << "straight down";
    EXPECT_NEAR(-120.0f, onClient[i]->position.x, 1e-2f);
    EXPECT_EQ(findSkin(u"egg:0"), onClient[i]->pSkin);
    EXPECT_EQ(0, onServer[i]->damageType);
    EXPECT_EQ(nullptr, onServer[i]->owner.get()) << "an enemy shot counts in no player's statistics";
  }
  // Each attack draws its own speed, so two eggs of one chicken differ.
  EXPECT_NE(onServer[0]->velocity, onServer[1]->velocity);
  EXPECT_EQ(2, voicesOf(u"eggDrop")) << "the client's drops; the server is silent";
  EXPECT_EQ(0, controller(server())->waveStats.shotsFired);
  EXPECT_TRUE(worldsIdentical());

  // They fall to the ground line and break, on every machine alike.
  const std::int32_t first = onServer[0]->objectUID, second = onServer[1]->objectUID;
  // The eggs go away during this run and the pointers in the two vectors with them, which is why
  // the UIDs were copied out first.
  EXPECT_TRUE(runUntil([&] { return chickens.eggsOn(server()).empty() && chickens.eggsOn(ann).empty(); }, 300));
  EXPECT_TRUE(worldsIdentical());
  EXPECT_EQ(nullptr, ann.findObjectOrNull(first));
  EXPECT_EQ(nullptr, ann.findObjectOrNull(second));
  EXPECT_EQ(2u, madeOn(effects.eggBreaks, ann).size());
  EXPECT_TRUE(madeOn(effects.eggBreaks, server()).empty());
}

TEST_F(ChickenTest, HitsJoltTheBodyAndClucksComeAtMostEveryHalfSecondButNotOnTheFatalOne) {
  Client& ann = join(u"Ann");
  // More than half a second has to lie before the first hit, or the limit on clucks could swallow
  // the first one as well.
  clock.advanceSeconds(10.0);
  const std::int32_t uid = chickens.buildChicken();
  frames(3);
  // Each machine's jolt as the hit's body leaves it.
  std::map<NetRole*, std::vector<float>> jolts;
  auto hitFor = [&](std::int32_t damage) {
    enemies.hit(uid, 0, damage);
    // This goes out right behind the hit, so a machine reads the jolt before its next frame starts
    // to ease it.
    shared([&jolts, uid](NetRole& role) {
      // A fatal hit may leave no chicken to read, and then nothing is added.
      if (Chicken* chicken = find<Chicken>(role, uid)) jolts[&role].push_back(chicken->hitOffset.value);
    });
    frames(3);
  };
  hitFor(10);
  clock.advanceSeconds(0.4);
  hitFor(10);
  EXPECT_EQ(1, voicesOfAll(u"chickPluck", 6)) << "two hits within half a second";
  // The limit is on the sound alone: the silent second hit jolts the body by the same 8.
  for (NetRole* role : machines()) EXPECT_EQ((std::vector<float>{8.0f, 8.0f}), jolts[role]) << "both jump";
  // The jump eases back to the path within a quarter of a second.
  frames(15);
  EXPECT_EQ(0.0f, chickenOn(ann, uid)->hitOffset.value);

  clock.advanceSeconds(0.2);
  // The waits add up to 0.4 + 0.2 = 0.6 seconds and some frames since the heard cluck. The silent
  // hit between them did not start the half second again.
  hitFor(10);
  EXPECT_EQ(2, voicesOfAll(u"chickPluck", 6)) << "past half a second since the last";

  // Feathers need a detail above zero, so the death below is watched at 1.
  setDetail(1);
  // A full second rules out the half-second limit as the reason for the missing cluck, leaving the
  // fatal hit.
  clock.advanceSeconds(1.0);
  // Where the client's chicken is when the killing hit reaches it.
  Vector3f where;
  // The chicken bobs from frame to frame, so its place is noted just ahead of the killing hit. The
  // feather is then compared with it exactly.
  shared([&where, &ann, uid](NetRole& role) {
    if (&role == &ann) where = find<Chicken>(role, uid)->position;
  });
  hitFor(1000);
  EXPECT_EQ(2, voicesOfAll(u"chickPluck", 6)) << "no cluck for the fatal hit";
  EXPECT_EQ(1, voicesOfAll(u"chickDie", 6));
  EXPECT_EQ(1, smokeOn(ann));
  EXPECT_EQ(0, smokeOn(server()));
  const auto feathers = madeOn(effects.feathers, ann);
  ASSERT_EQ(1u, feathers.size());
  EXPECT_EQ(where, feathers[0].position);
  EXPECT_GE(feathers[0].size, 25.0f);
  EXPECT_LT(feathers[0].size, 50.0f);
  EXPECT_GE(feathers[0].direction, 0.0f);
  EXPECT_LT(feathers[0].direction, FULL_TURN);
  EXPECT_TRUE(madeOn(effects.feathers, server()).empty());
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ChickenTest, AtDetailZeroTheChickenNeitherBlinksNorDropsAFeather) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = chickens.buildChicken();
  frames(3);
  Chicken* chicken = chickenOn(ann, uid);
  struct Case {
    std::int32_t detail;
    bool bEyesShut;  // the blink timer within the blink's length
    bool bBlinkDrawn;
  };
  const Case cases[] = {{1, true, true}, {1, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("detail " + std::to_string(c.detail) + (c.bEyesShut ? ", eyes shut" : ", eyes open"));
    setDetail(c.detail);
    // The eyes are shut while the timer is below the duration: 0.1 is within 0.2 and 0.5 is not.
    // No frame runs between here and the drawing, so the values stay as set.
    chicken->blinkDuration = 0.2f;
    chicken->blinkTimer = c.bEyesShut ? 0.1 : 0.5;
    device->clearRecords();
    asRole(ann, [&] { chicken->render(); });
    const auto* blinkTexture = findTexture(u"chickenBlink")->dxTexture.get();
    int blinks = 0;
    // Without the check for null, a missing blink texture would match draws that use no texture.
    for (const auto& draw : device->draws()) blinks += blinkTexture && draw.texture == blinkTexture;
    EXPECT_EQ(c.bBlinkDrawn ? 1 : 0, blinks);
    EXPECT_FALSE(device->draws().empty()) << "the wings and the body";
  }

  setDetail(0);
  enemies.hit(uid, 0, 1000);
  frames(3);
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  // The smoke does not depend on the detail; the feather does.
  EXPECT_EQ(1, smokeOn(ann));
  EXPECT_TRUE(effects.feathers.empty());
}

TEST_F(ChickenTest, ASkinOutsideTheTableIsFatalInTheProgramAndMalformedFromAPeer) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = chickens.buildChicken();
  frames(3);

  // The server's own call with a bad skin; a peer's reaches the client as malformed data.
  for (std::int32_t bad : {-1, 25}) {
    SCOPED_TRACE(bad);
    Chicken loose;
    loose.skin = bad;
    EXPECT_NE(std::string::npos, fatalText([&] { loose.updateSkinEnum(); }).find("Unknown skin."));
    const std::int32_t before = ann.malformedPackets;
    // Queueing the message directly goes round the server's own setter, so a bad number reaches
    // the client while the server's chicken keeps its skin.
    asRole(server(), [&] {
      ChickenSetSkinRpc rpc(chickenOn(server(), uid), bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(0, chickenOn(ann, uid)->skin);
  }
  asRole(server(), [&] {
    ChickenSetSkinRpc rpc(chickenOn(server(), uid), 24);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(24, chickenOn(ann, uid)->skin) << "the last skin of the table is a peer's to send";

  // A second construct would register a second set of parts.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    ChickenConstructRpc rpc(chickenOn(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  // Had the refused construct taken UIDs on the client, its counter would now be ahead and later
  // objects would no longer match.
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);

  // The fields with a skin that names no body read as malformed and leave the chicken as it was.
  asRole(ann, [&] {
    Chicken* chicken = chickenOn(ann, uid);
    chicken->skin = 31;
    Packet packet(PACKET_FILTER_1);
    chicken->serializeFields(packet);
    // The good skin goes back before the reading, so finding 24 afterwards shows that the 31 in
    // the packet was not kept.
    chicken->skin = 24;
    packet.rewindToRead();
    chicken->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(24, chicken->skin);
  });

  // Outside asRole there is no current role, and an attack needs one.
  Chicken loose;
  EXPECT_NE(std::string::npos, fatalText([&] { loose.local_attack(Vector3f(), 0); }).find("THEROLE != NULL"));
}

}  // namespace
