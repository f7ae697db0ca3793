// The yolk boss across a server and its client: the first form's descent and its four ray guns
// with their move, charge, fire and cool-down; guns that soak up shots and never die; each broken
// bar with its kamikaze wave, gifts and atoms; the last bar's explosion that lets the second form
// out, ends the guns' beams and leaves other shots; the second form's fall, dashes, size, spin,
// colour, wobble and bubbles; the values a peer may not send; and the whole fight as a wave, with
// a client joining between two stages.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/GroupFirstN.h"
#include "enemy/MotionBezier.h"
#include "enemy/MotionLine.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossYolkA.h"
#include "enemy/boss/BossYolkB.h"
#include "enemy/boss/BossYolkCalls.h"
#include "enemy/boss/YolkRaygun.h"
#include "player/BulletBeamYolk.h"
#include "player/BulletDefault.h"
#include "player/CollectibleAtom.h"
#include "player/CollectibleCoin.h"
#include "player/CollectibleGift.h"
#include "player/CollisionCircle.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "support/BossTestSupport.h"
#include "support/MathConstants.h"

namespace {

using enemytest::Bosses;

constexpr float W = 800.0f;
constexpr float H = 480.0f;

class BossYolkTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Bosses bosses{*this};

  void SetUp() override {
    SessionHarness::SetUp();
    Bosses::addYolkResources(*this);
    // A kamikaze's next dive starts in the client's own tick after the tick that brings it.
    bCompareAfterClientTick = true;
  }

  BossYolkA* yolkOn(NetRole& role, std::int32_t uid) { return find<BossYolkA>(role, uid); }

  // A machine's guns of the yolk, left to right as it made them.
  static std::vector<YolkRaygun*> gunsOf(const BossYolkA& yolk) {
    std::vector<YolkRaygun*> guns;
    for (BasicLink* link = yolk.firstChild; link; link = link->next)
      if (auto* gun = dynamic_cast<YolkRaygun*>(static_cast<XafBase*>(link))) guns.push_back(gun);
    return guns;
  }

  // The yolk alone in the enemy layer, as the boss wave makes it; with bResting it sits where its
  // descent ends (its Navigator cleared and placed there in the same body).
  std::int32_t buildYolk(bool bResting) {
    return enemies.build<BossYolkA>([bResting](BossYolkA& yolk) {
      yolk.construct();
      if (!bResting) return;
      yolk.getNavigator()->clear();
      yolk.getNavigator()->setPlacement(Vector3f(0.0f, H / 2.0f, 0.0f), 0.0f, 0.0f);
    });
  }

  // In a body on every machine: the yolk's bar runs out, however much is left.
  void breakBar(std::int32_t uid) { enemies.hit(uid, 0, 10000000); }

  // The kamikaze formations of a machine's enemy layer, oldest first.
  static std::vector<GroupFirstN*> kamikazeWavesOn(GameController& gc) {
    std::vector<GroupFirstN*> waves;
    for (BasicLink* link = gc.enemyLayer->firstChild; link; link = link->next)
      if (auto* wave = dynamic_cast<GroupFirstN*>(static_cast<XafBase*>(link)); wave && !link->bDeleted)
        waves.push_back(wave);
    return waves;
  }

  // The members of a formation, active and waiting.
  static int membersOf(const GroupFirstN& wave) {
    int count = countIn<ChickenKamikaze>(&wave);
    if (const XafBase* waiting = wave.waiting.get()) count += countIn<ChickenKamikaze>(waiting);
    return count;
  }

  // The pickups of a machine of the class, oldest first.
  template <typename P>
  std::vector<P*> pickupsOn(NetRole& role) {
    std::vector<P*> found;
    for (BasicLink* link = controller(role)->pickupLayer->firstChild; link; link = link->next)
      if (auto* pickup = dynamic_cast<P*>(static_cast<XafBase*>(link)); pickup && !link->bDeleted)
        found.push_back(pickup);
    return found;
  }

  // Where a pickup from a drop point is a few frames after the drop: gifts and atoms sink slowly.
  static void expectDropPoint(const Vector3f& where) {
    EXPECT_GE(where.y, 0.525f * H - 12.0f);
    EXPECT_LE(where.y, 0.65f * H + 0.5f);
    EXPECT_GE(where.x, -0.45f * W - 0.5f);
    EXPECT_LE(where.x, 0.45f * W + 0.5f);
  }
};

TEST_F(BossYolkTest, TheYolkDescendsToTheTopEdgeInTenSecondsWithFourGunsUnderIt) {
  join(u"Ann");
  const std::int32_t uid = buildYolk(false);
  frames(3);
  const float ranges[4][2] = {{-360.0f, -200.0f}, {-180.0f, -20.0f}, {20.0f, 180.0f}, {180.0f, 360.0f}};
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    BossYolkA* yolk = yolkOn(*role, uid);
    ASSERT_NE(nullptr, yolk);
    EXPECT_EQ(u"_1fd43737", yolk->getClass()->getName());
    EXPECT_EQ(0, yolk->bossStage);
    EXPECT_EQ(80000, yolk->health);
    EXPECT_TRUE(yolk->bCountsAsEnemy);
    EXPECT_FALSE(yolk->bRemoveWhenEmpty);
    EXPECT_EQ(findSkin(u"yolkSurface:0"), yolk->pSkin);
    CollisionCircle* circle = yolk->getCircle(0);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(Vector3f(0.0f, 750.0f, 0.0f), circle->offset);
    EXPECT_EQ(750.0f, circle->radius);
    // It starts one and a half skin heights above the top edge.
    EXPECT_NEAR(H / 2.0f + 1.5f * 160.0f, yolk->position.y, 2.0f);
    const std::vector<YolkRaygun*> guns = gunsOf(*yolk);
    ASSERT_EQ(4u, guns.size());
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE("gun " + std::to_string(k));
      YolkRaygun* gun = guns[k];
      EXPECT_EQ(u"_88651375", gun->getClass()->getName());
      EXPECT_FLOAT_EQ(ranges[k][0], gun->xMin);
      EXPECT_FLOAT_EQ(ranges[k][1], gun->xMax);
      EXPECT_EQ(0, gun->health);
      EXPECT_EQ(0, gun->basePoints);
      EXPECT_FLOAT_EQ(3.0f * PI / 2.0f, gun->rotation.z);
      EXPECT_EQ(findSkin(u"yolkRaygun:0"), gun->pSkin);
      ASSERT_NE(nullptr, gun->getCircle(0));
      EXPECT_EQ(Vector3f(48.0f, 0.0f, 0.0f), gun->getCircle(0)->offset);
      EXPECT_EQ(24.0f, gun->getCircle(0)->radius);
      EXPECT_EQ(YolkRaygun::STATE_MOVE, gun->stateGoto) << "the first move is pending";
    }
  }
  // The yolk and its four guns count as spawned; only the yolk can be killed.
  EXPECT_EQ(5, controller(server())->waveStats.enemiesSpawned);

  // 10 s later it rests on the top edge; the guns ride their curve, 150 up less 110 cos(pi x / 1000).
  frames(10 * 60 + 3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    BossYolkA* yolk = yolkOn(*role, uid);
    EXPECT_NEAR(H / 2.0f, yolk->position.y, 0.5f);
    EXPECT_EQ(0.0f, yolk->position.x);
    for (const YolkRaygun* gun : gunsOf(*yolk)) {
      const float x = gun->position.x;
      EXPECT_GE(x, gun->xMin - 0.5f);
      EXPECT_LE(x, gun->xMax + 0.5f);
      EXPECT_NEAR(H / 2.0f + 150.0f - 110.0f * std::cos(PI * x / 1000.0f), gun->position.y, 0.5f);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkTest, EachGunMovesChargesForASecondFiresStraightDownAndCoolsForOneAndAHalf) {
  join(u"Ann");
  const std::int32_t uid = buildYolk(true);
  frames(3);
  const std::int32_t gunUID = gunsOf(*yolkOn(server(), uid))[1]->objectUID;
  auto gunOn = [&](NetRole& role) { return find<YolkRaygun>(role, gunUID); };
  // The first move starts 7 to 8 s after the construct, at 300 units a second to a point of the
  // interval.
  int moveFrame = 0;
  ASSERT_TRUE(runUntil([&] { return ++moveFrame, gunOn(server())->state == YolkRaygun::STATE_MOVE; }, 9 * 60));
  EXPECT_GE(moveFrame, 7 * 60 - 6);
  EXPECT_LE(moveFrame, 8 * 60);
  frames(2);
  for (NetRole* role : machines()) {
    const auto* move = dynamic_cast<MotionLine*>(gunOn(*role)->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, move);
    EXPECT_EQ(300.0f, move->speed);
    EXPECT_FALSE(move->bIsRate);
    EXPECT_GE(move->target.x, -180.5f);
    EXPECT_LE(move->target.x, -19.5f);
    EXPECT_EQ(150.0f, move->target.y);
  }
  // When the move is done it charges: the hum on the client, the beam a second later.
  auto beamsOf = [&](NetRole& role) {
    std::vector<BulletBeamYolk*> own;
    for (BulletBeamYolk* beam : enemies.shotsOn<BulletBeamYolk>(role))
      if (beam->source.get() == gunOn(role)) own.push_back(beam);
    return own;
  };
  const int hums = voicesOf(u"yolkBeamCharge");
  ASSERT_TRUE(runUntil([&] { return gunOn(server())->state == YolkRaygun::STATE_CHARGE; }, 2 * 60));
  frames(2);
  EXPECT_GT(voicesOf(u"yolkBeamCharge"), hums);
  EXPECT_TRUE(beamsOf(server()).empty());
  int chargeFrames = 2;
  ASSERT_TRUE(runUntil([&] { return ++chargeFrames, !beamsOf(server()).empty(); }, 2 * 60));
  EXPECT_NEAR(60, chargeFrames, 2);
  EXPECT_EQ(YolkRaygun::STATE_COOL, gunOn(server())->state) << "fire passes to the cool-down at once";
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const YolkRaygun* gun = gunOn(*role);
    const std::vector<BulletBeamYolk*> beams = beamsOf(*role);
    ASSERT_EQ(1u, beams.size());
    EXPECT_NEAR(gun->position.x, beams[0]->position.x, 0.2f);
    EXPECT_NEAR(gun->position.y - 120.0f, beams[0]->position.y, 0.2f);
    EXPECT_NEAR(3.0f * PI / 2.0f, beams[0]->direction, 1e-3f);
    EXPECT_FLOAT_EQ(PI / 16.0f, beams[0]->maxConeAngle);
    EXPECT_NEAR(0.75, beams[0]->rate, 1e-3);
    EXPECT_EQ(gun, beams[0]->source.get());
  }
  // 1.5 s of cool-down, then the next move.
  int coolFrames = 3;
  ASSERT_TRUE(runUntil([&] { return ++coolFrames, gunOn(server())->state == YolkRaygun::STATE_MOVE; }, 3 * 60));
  EXPECT_NEAR(90, coolFrames, 2);
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkTest, AGunSoaksUpAShotAndIsNeverDamagedKilledOrWorthPoints) {
  join(u"Ann");
  const std::int32_t uid = buildYolk(true);
  frames(3);
  bosses.pastEarlyBird();
  YolkRaygun* serverGun = gunsOf(*yolkOn(server(), uid))[0];
  const std::int32_t gunUID = serverGun->objectUID;
  const Vector3f below = serverGun->getCircle(0)->position - Vector3f(0.0f, 30.0f, 0.0f);
  EXPECT_EQ(0, enemies.hit(gunUID, 0, 1000000)) << "no damage to a gun";
  const std::int32_t impacted = controller(server())->waveStats.shotsImpacted;
  auto pellet = std::make_shared<std::int32_t>(0);
  shared([pellet, below](NetRole& role) {
    auto* shot = new BulletDefault;
    role.registerObject(shot, 0);
    shot->construct(GC, below, QUARTER_TURN);
    shot->rpcPostReplicate();
    shot->rpcPostConstruct();
    GC->playerShotLayer->rpcAddChild(shot);
    if (role.isServerRole()) *pellet = shot->objectUID;
  });
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(*pellet)) << "spent on the gun";
    YolkRaygun* gun = find<YolkRaygun>(*role, gunUID);
    ASSERT_NE(nullptr, gun);
    EXPECT_FALSE(gun->bDeleted);
    EXPECT_EQ(0, gun->health);
    EXPECT_EQ(80000, yolkOn(*role, uid)->health) << "the yolk behind it took nothing";
    EXPECT_EQ(impacted + 1, controller(*role)->waveStats.shotsImpacted);
    EXPECT_EQ(0, player(*role, 0)->score);
    EXPECT_EQ(0, controller(*role)->waveStats.enemiesKilled);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkTest, EachBrokenBarSendsKamikazesThatAddUpWithTwoGiftsAndTwoAtoms) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildYolk(true);
  frames(3);
  clock.advanceSeconds(10.0);
  std::size_t gifts = 0, atoms = 0;
  for (std::int32_t stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    // Hits crack the shell at most every half second; the one that breaks the bar does not.
    const int cracks = voicesOfAll(u"yolkCrack", 4);
    enemies.hit(uid, 0, 10);
    enemies.hit(uid, 0, 10);
    frames(3);
    EXPECT_EQ(cracks + 1, voicesOfAll(u"yolkCrack", 4));
    clock.advanceSeconds(1.0);
    breakBar(uid);
    frames(3);
    EXPECT_EQ(cracks + 1, voicesOfAll(u"yolkCrack", 4));
    EXPECT_EQ(stage, voicesOf(u"eggShellCrack"));
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      BossYolkA* yolk = yolkOn(*role, uid);
      ASSERT_NE(nullptr, yolk);
      EXPECT_EQ(stage, yolk->bossStage);
      EXPECT_EQ(80000, yolk->health);
      EXPECT_EQ(0, player(*role, 0)->score) << "no points for a bar";
      // The waves add up: every earlier one still flies.
      const std::vector<GroupFirstN*> waves = kamikazeWavesOn(*controller(*role));
      ASSERT_EQ(static_cast<std::size_t>(stage), waves.size());
      EXPECT_EQ(2 * stage, membersOf(*waves.back()));
      const std::vector<CollectibleGift*> stageGifts = pickupsOn<CollectibleGift>(*role);
      const std::vector<CollectibleAtom*> stageAtoms = pickupsOn<CollectibleAtom>(*role);
      EXPECT_EQ(gifts + 2, stageGifts.size());
      EXPECT_EQ(atoms + 2, stageAtoms.size());
      for (const CollectibleGift* gift : stageGifts) expectDropPoint(gift->position);
      for (const CollectibleAtom* atom : stageAtoms) expectDropPoint(atom->position);
    }
    EXPECT_EQ(stage, kamikazeWavesOn(*controller(server())).back()->maxActive);
    gifts += 2;
    atoms += 2;
    EXPECT_TRUE(worldsIdentical());
  }
  EXPECT_EQ(0, controller(ann)->waveStats.enemiesKilled);
}

TEST_F(BossYolkTest, AStageGiftHoldsAnyWeaponWhateverThePlanetsGiftLimit) {
  join(u"Ann");
  setPlanet(1);
  std::set<std::int32_t> types;
  // Stage drops of many seeds: the planet allows gifts up to the laser, the yolk any weapon.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const std::int32_t uid = buildYolk(true);
    shared([seed](NetRole& role) { role.netRandom.seed(seed); });
    breakBar(uid);
    frames(2);
    for (const CollectibleGift* gift : pickupsOn<CollectibleGift>(server())) types.insert(gift->weaponType);
    shared([](NetRole&) {
      GC->enemyLayer->rpcDeleteChildren();
      GC->pickupLayer->rpcDeleteChildren();
    });
    frames(2);
  }
  ASSERT_FALSE(types.empty());
  EXPECT_GE(*types.begin(), 0);
  EXPECT_LE(*types.rbegin(), 6);
  EXPECT_GT(*types.rbegin(), Enemy::giftLimit(1, false)) << "the planet's limit does not apply";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkTest, TheLastBarReleasesTheSecondFormEndsTheGunsBeamsAndLeavesOtherShots) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildYolk(true);
  frames(3);
  for (int i = 0; i < 4; ++i) breakBar(uid);
  frames(3);
  const std::vector<std::int32_t> gunUIDs = [&] {
    std::vector<std::int32_t> uids;
    for (const YolkRaygun* gun : gunsOf(*yolkOn(server(), uid))) uids.push_back(gun->objectUID);
    return uids;
  }();
  // A beam from every gun, and an egg of another enemy.
  shared([gunUIDs](NetRole& role) {
    for (std::int32_t gun : gunUIDs) find<YolkRaygun>(role, gun)->local_attack(Vector3f(0.0f, 0.0f, 0.0f), 1);
  });
  const std::int32_t egg = chickens.layEgg({0.0f, 100.0f, 0.0f}, -QUARTER_TURN, 10.0f);
  frames(3);
  ASSERT_EQ(4u, enemies.shotsOn<BulletBeamYolk>(ann).size());
  bosses.pastEarlyBird();
  const int atomsBefore = countIn<CollectibleAtom>(controller(server())->pickupLayer);
  breakBar(uid);
  frames(4);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    GameController* gc = controller(*role);
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    for (std::int32_t gun : gunUIDs) EXPECT_EQ(nullptr, role->findObjectOrNull(gun)) << "gone with the yolk";
    EXPECT_TRUE(enemies.shotsOn<BulletBeamYolk>(*role).empty()) << "each beam ends with its gun";
    EXPECT_NE(nullptr, role->findObjectOrNull(egg)) << "other shots stay";
    EXPECT_EQ(1000000 + 50000, player(*role, 0)->score) << "the yolk, and the extra life its points bring";
    EXPECT_EQ(1, gc->waveStats.enemiesKilled);
    EXPECT_EQ(atomsBefore + 4, countIn<CollectibleAtom>(gc->pickupLayer));
    EXPECT_EQ(30, countIn<CollectibleCoin>(gc->pickupLayer));
    EXPECT_EQ(1, countIn<BossYolkB>(gc->enemyLayer));
  }
  EXPECT_EQ(4, voicesOf(u"eggShellCrack")) << "the last bar does not crack";
  EXPECT_EQ(1, voicesOf(u"explosionBoss"));
  EXPECT_EQ(3, countIn<SmokeBurst>(controller(ann)->effectLayer));
  EXPECT_EQ(3, countIn<FlareBurst>(controller(ann)->effectLayer));
  EXPECT_EQ(0, countIn<SmokeBurst>(controller(server())->effectLayer));
  EXPECT_EQ(0.12f, controller(ann)->worldContext->getBlenderCamera()->shakeAmplitude);
  EXPECT_TRUE(worldsIdentical());
}

class BossYolkBTest : public BossYolkTest {
 protected:
  // The egg in the enemy layer; its circle is left out of the collisions (it would ram the ship and
  // lose health to it), unless bRamming.
  std::int32_t buildEgg(bool bRamming = false) {
    const std::int32_t uid = enemies.build<BossYolkB>([](BossYolkB& egg) { egg.construct(); });
    if (!bRamming) onServer([&] { find<BossYolkB>(server(), uid)->rpcSetInvulnerable(true); });
    return uid;
  }
  // Every machine's egg at the health, from the server.
  void setEggHealth(std::int32_t uid, std::int32_t health) {
    onServer([&] { find<BossYolkB>(server(), uid)->setHealth(health); });
    frames(2);
  }
};

TEST_F(BossYolkBTest, TheEggFallsThroughTheScreenInFiveSecondsThenDashesToRandomPoints) {
  join(u"Ann");
  const std::int32_t uid = buildEgg();
  frames(3);
  for (NetRole* role : machines()) {
    BossYolkB* egg = find<BossYolkB>(*role, uid);
    ASSERT_NE(nullptr, egg);
    EXPECT_EQ(u"_1fd43738", egg->getClass()->getName());
    EXPECT_EQ(200000, egg->health);
    EXPECT_EQ(200000, egg->maxHealth);
    EXPECT_EQ(1000000, egg->basePoints);
    EXPECT_EQ(findSkin(u"yolkWhite:0"), egg->pSkin);
    EXPECT_EQ(findSkin(u"yolkYolk:0"), egg->yolkPart.pSkin);
    ASSERT_NE(nullptr, egg->getCircle(0));
    EXPECT_EQ(Vector3f(15.0f, 0.0f, 0.0f), egg->getCircle(0)->offset);
    EXPECT_EQ(120.0f, egg->getCircle(0)->radius);
    const auto* fall = dynamic_cast<MotionBezier*>(egg->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, fall);
    EXPECT_FLOAT_EQ(0.2f, fall->speed);
    EXPECT_TRUE(fall->bIsRate);
    ASSERT_EQ(2, fall->path.getSegmentCount());
    const BezierSegment* first = fall->path.segments.first();
    const auto* second = static_cast<const BezierSegment*>(first->next);
    EXPECT_EQ(Vector3f(0.0f, 720.0f, 0.0f), first->start);
    EXPECT_EQ(Vector3f(0.0f, 240.0f, 0.0f), first->end);
    EXPECT_EQ(Vector3f(0.0f, -240.0f, 0.0f), second->end);
  }
  // After the fall, two-second dashes within x -350..350, y -250..250.
  frames(5 * 60 + 10);
  for (int dash = 0; dash < 3; ++dash) {
    const auto* step = dynamic_cast<MotionBezier*>(find<BossYolkB>(server(), uid)->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, step);
    EXPECT_FLOAT_EQ(0.5f, step->speed);
    const Vector3f end = static_cast<const BezierSegment*>(step->path.segments.first())->end;
    EXPECT_GE(end.x, -350.0f);
    EXPECT_LE(end.x, 350.0f);
    EXPECT_GE(end.y, -250.0f);
    EXPECT_LE(end.y, 250.0f);
    frames(2 * 60);
  }
  for (NetRole* role : machines()) {
    const BossYolkB* egg = find<BossYolkB>(*role, uid);
    EXPECT_EQ(egg->position, egg->yolkPart.position);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkBTest, ItShrinksSpinsFasterAndReddensAsItsHealthRunsOut) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildEgg();
  frames(6 * 60);
  // Full health: double size, no spin at all, an untinted yolk.
  const BossYolkB* egg = find<BossYolkB>(ann, uid);
  EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), egg->scale);
  EXPECT_EQ(0.0f, egg->spinSpeed);
  EXPECT_EQ(0.0f, egg->rotation.z);
  EXPECT_EQ(0xffffffffu, egg->yolkPart.color.argb);
  EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), egg->yolkPart.scale) << "the yolk keeps its size";
  // Half health: one and a half, spinning up to half a turn a second, the yolk's green half gone.
  setEggHealth(uid, 100000);
  float fastest = 0.0f;
  for (int i = 0; i < 4 * 60; ++i) {
    frame();
    fastest = std::max(fastest, std::fabs(egg->spinSpeed));
    ASSERT_LE(std::fabs(egg->spinSpeed), PI + 1e-4f);
  }
  EXPECT_FLOAT_EQ(PI, fastest) << "the limit is reached";
  EXPECT_EQ(Vector3f(1.5f, 1.5f, 1.5f), egg->scale);
  const std::uint32_t green = (egg->yolkPart.color.argb >> 8) & 0xff;
  EXPECT_NEAR(0x80, green, 1);
  EXPECT_EQ(0xffff00ffu, egg->yolkPart.color.argb & ~0x0000ff00u) << "only the green fades";
  // The server does none of it.
  EXPECT_EQ(0.0f, find<BossYolkB>(server(), uid)->spinSpeed);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkBTest, HitsWobbleItAndBubbleHalfASecondApartAndItsDeathSplatsWithoutClearingShots) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildEgg();
  frames(3);
  clock.advanceSeconds(10.0);
  const BossYolkB* egg = find<BossYolkB>(ann, uid);
  for (int i = 0; i < 3; ++i) enemies.hit(uid, 0, 10);
  frames(3);
  EXPECT_GT(egg->hitPulse, 0.9f);
  EXPECT_NE(egg->scale.x, egg->scale.y) << "wobbling";
  EXPECT_EQ(1, voicesOf(u"yolkBubble")) << "three hits at once, one bubble";
  clock.advanceSeconds(0.6);
  enemies.hit(uid, 0, 10);
  frames(3);
  EXPECT_EQ(2, voicesOf(u"yolkBubble"));
  frames(2 * 60);
  EXPECT_EQ(0.0f, egg->hitPulse);
  EXPECT_FLOAT_EQ(egg->scale.x, egg->scale.y) << "the wobble has died away";

  // The fatal hit wobbles but does not bubble; the death splats and shakes, and the shots stay.
  const std::int32_t shot = chickens.layEgg({0.0f, 100.0f, 0.0f}, -QUARTER_TURN, 10.0f);
  bosses.pastEarlyBird();
  clock.advanceSeconds(1.0);
  enemies.hit(uid, 0, 10000000);
  frames(3);
  EXPECT_EQ(2, voicesOf(u"yolkBubble")) << "none for the fatal hit";
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    EXPECT_NE(nullptr, role->findObjectOrNull(shot));
    EXPECT_EQ(1000000 + 50000, player(*role, 0)->score) << "the egg, and the extra life its points bring";
  }
  ASSERT_EQ(1u, madeOn(effects.eggSplats, ann).size());
  EXPECT_EQ(2.0f, madeOn(effects.eggSplats, ann)[0].size);
  EXPECT_TRUE(madeOn(effects.eggSplats, server()).empty());
  ASSERT_EQ(1u, effects.shockwaveRings.size());
  EXPECT_EQ(&static_cast<NetRole&>(ann), effects.shockwaveRings[0].role);
  EXPECT_EQ(800.0f, effects.shockwaveRings[0].radius);
  EXPECT_EQ(0xffffffffu, effects.shockwaveRings[0].colour);
  EXPECT_EQ(0.75, effects.shockwaveRings[0].ringStart);
  EXPECT_EQ(0.5, effects.shockwaveRings[0].rate);
  EXPECT_EQ(1, voicesOf(u"explosionBoss"));
  EXPECT_EQ(0.12f, controller(ann)->worldContext->getBlenderCamera()->shakeAmplitude);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossYolkTest, APeersBadStageOrSecondConstructIsMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildYolk(true);
  const std::int32_t eggUID = enemies.build<BossYolkB>([](BossYolkB& egg) { egg.construct(); });
  frames(3);
  // A stage from the wire never sizes a kamikaze wave.
  for (std::int32_t bad : {-1, 5, 1 << 30}) {
    SCOPED_TRACE(bad);
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      BossYolkASetBossStageRpc rpc(yolkOn(server(), uid), bad);
      THEROLE->queueRPC(rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(0, yolkOn(ann, uid)->bossStage);
    EXPECT_TRUE(kamikazeWavesOn(*controller(ann)).empty());
  }
  asRole(ann, [&] {
    BossYolkA* yolk = yolkOn(ann, uid);
    yolk->bossStage = 5;
    Packet packet(PACKET_FILTER_1);
    yolk->serializeFields(packet);
    yolk->bossStage = 2;
    packet.rewindToRead();
    yolk->serializeFields(packet);
    EXPECT_TRUE(packet.isMalformed());
    EXPECT_EQ(2, yolk->bossStage);
  });
  // A second construct of the yolk, a gun or the egg would register a second set of parts.
  const std::int32_t gunUID = gunsOf(*yolkOn(server(), uid))[2]->objectUID;
  const std::vector<std::function<void()>> seconds = {
      [&] {
        BossYolkAConstructRpc rpc(yolkOn(server(), uid));
        THEROLE->queueRPC(rpc);
      },
      [&] {
        YolkRaygunConstructRpc rpc(find<YolkRaygun>(server(), gunUID), 0.0f, 10.0f);
        THEROLE->queueRPC(rpc);
      },
      [&] {
        BossYolkBConstructRpc rpc(find<BossYolkB>(server(), eggUID));
        THEROLE->queueRPC(rpc);
      },
  };
  for (const auto& send : seconds) {
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), send);
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
  }
  EXPECT_EQ(4u, gunsOf(*yolkOn(ann, uid)).size());
}

// The whole fight as the boss wave will build it: the yolk in the wave's group, its bars broken by
// the scripted player's fire (each bar cut short on the server so the run stays short), the
// kamikaze waves flying, the second form released and shot down, the wave over once the enemy
// layer is empty. A second client joins between two stages.
TEST_F(BossYolkTest, TheWholeFightEndsTheWaveWithTheWorldsAgreeing) {
  join(u"Ann");
  bosses.powerUp(10);
  bosses.pastEarlyBird();
  // The scripted player's shots come up to a few hundred a bar; the guns' beams and the kamikazes
  // keep the ship busy.
  constexpr std::int32_t SHORT_BAR = 600;
  std::int32_t yolkUID = 0, eggUID = 0, highestStage = 0;
  bool bJoined = false;
  onWaveFrame = [&](WaveRun& run) {
    GameController* gc = controller(server());
    for (std::int32_t uid = run.firstUID; uid < server().nextObjectUID; ++uid) {
      XafBase* object = server().findObjectOrNull(uid);
      if (auto* yolk = dynamic_cast<BossYolkA*>(object)) yolkUID = uid, highestStage = yolk->bossStage;
      if (dynamic_cast<BossYolkB*>(object)) eggUID = uid;
      if (auto* boss = dynamic_cast<Enemy*>(object);
          boss && (dynamic_cast<BossYolkA*>(object) || dynamic_cast<BossYolkB*>(object)) && boss->health > SHORT_BAR &&
          !boss->bDeleted)
        onServer([boss, SHORT_BAR] { boss->setHealth(SHORT_BAR); });
    }
    (void)gc;
    if (!bJoined && highestStage == 2) {
      bJoined = true;
      Client& ben = join(u"Ben");
      BossYolkA* late = yolkOn(ben, yolkUID);
      ASSERT_NE(nullptr, late);
      EXPECT_EQ(2, late->bossStage);
      EXPECT_EQ(4u, gunsOf(*late).size());
    }
  };
  WaveRun run = runWave(
      [](GameController&) -> Group* {
        return makeReplicated<BossYolkA>(*THEROLE, [](BossYolkA& yolk) { yolk.construct(); });
      },
      5 * 60 * 60);
  EXPECT_TRUE(run.firstDifference.empty()) << run.firstDifference;
  EXPECT_TRUE(run.bEnded) << "frames " << run.frames << ", stage " << highestStage;
  EXPECT_TRUE(bJoined) << "nobody joined between two stages";
  EXPECT_EQ(4, highestStage);
  EXPECT_NE(0, eggUID) << "the second form came out";
  for (NetRole* role : machines()) {
    EXPECT_EQ(nullptr, role->findObjectOrNull(yolkUID));
    EXPECT_EQ(nullptr, role->findObjectOrNull(eggUID));
    EXPECT_EQ(nullptr, controller(*role)->enemyLayer->firstChild);
  }
}

TEST_F(BossYolkTest, EveryClassAndCallIsRegisteredUnderItsName) {
  const std::vector<std::pair<const char16_t*, const RuntimeClass*>> names = {
      {u"_1fd43737", &BossYolkA::staticClass()},
      {u"_88651375", &YolkRaygun::staticClass()},
      {u"_1fd43738", &BossYolkB::staticClass()},
      {u"_9f75addf", &BossYolkAConstructRpc::staticClass()},
      {u"_169841f1", &BossYolkASetBossStageRpc::staticClass()},
      {u"_e6fd6309", &BossYolkAOnHitRpc::staticClass()},
      {u"_ef2b03fd", &BossYolkAOnDeathRpc::staticClass()},
      {u"_f2bbac1d", &YolkRaygunConstructRpc::staticClass()},
      {u"_43037790", &YolkRaygunAttackRpc::staticClass()},
      {u"_95df4d5c", &YolkRaygunOnStateChangeRpc::staticClass()},
      {u"_24d26320", &BossYolkBConstructRpc::staticClass()},
      {u"_8a44d0ca", &BossYolkBOnHitRpc::staticClass()},
      {u"_63a774fe", &BossYolkBOnDeathRpc::staticClass()},
  };
  for (const auto& [name, record] : names) {
    EXPECT_EQ(record, RuntimeClassManager::getInstance()->findByName(name)) << toUtf8(name);
  }
  EXPECT_EQ(&Group::staticClass(), BossYolkA::staticClass().parent);
  EXPECT_EQ(&Enemy::staticClass(), YolkRaygun::staticClass().parent);
  EXPECT_EQ(&Enemy::staticClass(), BossYolkB::staticClass().parent);
}

}  // namespace
