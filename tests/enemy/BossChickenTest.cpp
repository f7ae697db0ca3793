// The chicken bosses across a server and its client: the variants' numbers, the entry down to a
// quarter of the screen and the wander inside the box, the pose and the parts, hits with their
// flinch, feathers and plucks, eggs that leave near the body and fall alike everywhere, and the
// death that clears every enemy shot; and what a peer may not send.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossChickenCalls.h"
#include "player/Collectible.h"
#include "player/CollisionCircle.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "runtime/GameConfiguration.h"
#include "support/BossTestSupport.h"
#include "support/FatalText.h"
#include "support/MathConstants.h"

namespace {

class BossChickenTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Bosses bosses{*this};

  void setDetail(std::int32_t detail) { global->gameConfiguration->detail = detail; }

  BossChicken* bossOn(NetRole& role, std::int32_t uid) { return find<BossChicken>(role, uid); }

  // The path a machine's boss flies now; null between paths.
  MotionBezier* currentPath(NetRole& role, std::int32_t uid) {
    return dynamic_cast<MotionBezier*>(bossOn(role, uid)->getNavigator()->getCurrentStep());
  }

  static Vector3f endOf(const MotionBezier& path) {
    Vector3f end;
    path.path.evaluate(end, path.path.totalLength, nullptr);
    return end;
  }
};

TEST_F(BossChickenTest, TheVariantsTakeTheirNumbersCirclesAndCarriedTables) {
  join(u"Ann");
  using Carried = std::map<int, std::pair<float, std::int32_t>>;  // kind: chance, count
  struct Case {
    const char16_t* className;
    std::function<std::int32_t()> build;
    std::int32_t points, health;
    double intervalMin, intervalMax, firstDelay;
    float travelSpeed, eggMin, eggMax, wanderBottom, bodyScale;
    Carried carried;
  };
  const Case cases[] = {
      {u"_ada3914d", [&] { return enemies.build<BossChickenA>([](BossChickenA& b) { b.construct(0.0f); }); }, 10000,
       50000, 3.0, 10.0, 6.0, 60.0f, 50.0f, 150.0f, 0.0f, 1.0f,
       Carried{{6, {1.0f, 1}}, {7, {1.0f, 1}}, {8, {1.0f, 1}}, {9, {1.0f, 5}}, {10, {1.0f, 10}}}},
      {u"_ada3914e", [&] { return enemies.build<BossChickenB>([](BossChickenB& b) { b.construct(-200.0f); }); }, 100000,
       60000, 0.25, 1.5, 3.0, 80.0f, 50.0f, 200.0f, -50.0f, 1.0f,
       Carried{{1, {1.0f, 1}}, {6, {1.0f, 1}}, {7, {1.0f, 1}}, {8, {1.0f, 1}}, {9, {1.0f, 1}}, {10, {1.0f, 5}}}},
      {u"_ada3914f", [&] { return enemies.build<BossChickenC>([](BossChickenC& b) { b.construct(100.0f); }); }, 100000,
       40000, 0.5, 2.0, 3.0, 100.0f, 50.0f, 250.0f, -50.0f, 0.7f,
       Carried{{0, {0.5f, 1}}, {1, {1.0f, 1}}, {7, {1.0f, 1}}, {8, {1.0f, 1}}, {9, {1.0f, 1}}, {10, {1.0f, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.className));
    const std::int32_t uid = c.build();
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role->isServerRole() ? "server" : "client");
      BossChicken* boss = bossOn(*role, uid);
      ASSERT_NE(nullptr, boss);
      EXPECT_EQ(c.className, boss->getClass()->getName());
      EXPECT_EQ(c.points, boss->basePoints);
      EXPECT_EQ(c.health, boss->health);
      EXPECT_EQ(8, boss->resistMask);
      EXPECT_EQ(0x12, boss->weakMask);
      EXPECT_EQ(c.travelSpeed, boss->travelSpeed);
      EXPECT_EQ(c.eggMin, boss->eggSpeedMin);
      EXPECT_EQ(c.eggMax, boss->eggSpeedMax);
      EXPECT_EQ(c.wanderBottom, boss->wanderRect.bottom);
      EXPECT_EQ(240.0f, boss->wanderRect.top);
      EXPECT_EQ(c.bodyScale, boss->bodyScale);
      EXPECT_EQ(BossChicken::WING_SEGMENTS, BossChicken::wingQuad(boss->rightWing).segmentCount);
      if (role->isServerRole()) {
        EXPECT_EQ(c.intervalMin, boss->attackIntervalMin);
        EXPECT_EQ(c.intervalMax, boss->attackIntervalMax);
        EXPECT_EQ(c.firstDelay, boss->attackFirstDelay);
        for (int kind = 0; kind < Enemy::CARRIED_KINDS; ++kind) {
          const auto entry = c.carried.find(kind);
          const std::pair<float, std::int32_t> expected = entry == c.carried.end() ? std::pair{0.0f, 0} : entry->second;
          EXPECT_EQ(expected.first, boss->carriedChance[kind]) << "kind " << kind;
          EXPECT_EQ(expected.second, boss->carriedCount[kind]) << "kind " << kind;
        }
      }
      // The circles' offsets are the boss's own space; only the radii take bodyScale.
      const Vector3f offsets[] = {{0.0f, -32.0f, 0.0f}, {64.0f, 0.0f, 0.0f}, {-64.0f, 0.0f, 0.0f}};
      const float radii[] = {50.0f, 32.0f, 32.0f};
      for (int i = 0; i < 3; ++i) {
        CollisionCircle* circle = boss->getCircle(i);
        ASSERT_NE(nullptr, circle);
        EXPECT_EQ(offsets[i], circle->offset);
        EXPECT_FLOAT_EQ(radii[i] * c.bodyScale, circle->radius);
      }
      EXPECT_EQ(nullptr, boss->getCircle(3));
    }
  }
  EXPECT_TRUE(worldsIdentical());

  // With the detail setting off the wings have half the segments.
  setDetail(0);
  BossChickenB low;
  EXPECT_EQ(BossChicken::WING_SEGMENTS_LOW, BossChicken::wingQuad(low.leftWing).segmentCount);
  EXPECT_EQ(BossChicken::WING_SEGMENTS_LOW, BossChicken::wingQuad(low.rightWing).segmentCount);
}

TEST_F(BossChickenTest, BossAComesDownToAQuarterOfTheScreenThenWandersInsideItsBox) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = enemies.build<BossChickenA>([](BossChickenA& boss) { boss.construct(0.0f); });
  frames(3);
  EXPECT_EQ(1, voicesOf(u"chickBossCry")) << "the client's cry as it comes in; the server is silent";
  EXPECT_EQ(0.025f, controller(ann)->worldContext->getBlenderCamera()->shakeAmplitude);

  // The entry path, straight down the given x from 0.75 H to 0.25 H.
  MotionBezier* entry = currentPath(server(), uid);
  ASSERT_NE(nullptr, entry);
  Vector3f start;
  entry->path.evaluate(start, 0.0f, nullptr);
  EXPECT_EQ(Vector3f(0.0f, 360.0f, 0.0f), start);
  EXPECT_NEAR(0.0f, endOf(*entry).x, 0.01f);
  EXPECT_NEAR(120.0f, endOf(*entry).y, 0.01f);

  // Every later path starts where the last one ended and aims at a point of the box. Paths are told
  // apart by their UIDs, which never repeat: a finished path's successor may take its memory.
  ASSERT_TRUE(entry->isValidUID());
  std::vector<Vector3f> targets;
  std::set<std::int32_t> seen = {entry->objectUID};
  Vector3f lastEnd = endOf(*entry);
  for (int i = 0; i < 70 * 60 && targets.size() < 4; ++i) {
    frame();
    MotionBezier* path = currentPath(server(), uid);
    if (!path || !seen.insert(path->objectUID).second) continue;
    Vector3f from;
    path->path.evaluate(from, 0.0f, nullptr);
    EXPECT_NEAR(lastEnd.x, from.x, 0.5f) << "path " << targets.size();
    EXPECT_NEAR(lastEnd.y, from.y, 0.5f) << "path " << targets.size();
    lastEnd = endOf(*path);
    targets.push_back(lastEnd);
  }
  ASSERT_EQ(4u, targets.size());
  for (const Vector3f& target : targets) {
    EXPECT_GE(target.x, -300.0f);
    EXPECT_LE(target.x, 300.0f);
    EXPECT_GE(target.y, 0.0f) << "BossChickenA's box ends at y 0";
    EXPECT_LE(target.y, 240.0f);
  }
  EXPECT_TRUE(worldsIdentical());

  // The body bobs around the Navigator's output, squashed and stretched, leaning into its flight.
  for (NetRole* role : machines()) {
    BossChicken* boss = bossOn(*role, uid);
    const Navigator* own = boss->getNavigator();
    const float c = std::cos(FULL_TURN * boss->bobPhase);
    EXPECT_EQ(own->outPosition, boss->navPosition);
    EXPECT_NEAR(own->outPosition.y - 16.0f * c, boss->position.y, 1e-3f);
    EXPECT_NEAR(1.0f + 0.03125f * c, boss->scale.x, 1e-5f);
    EXPECT_NEAR(PI / 16.0f - PI / 8.0f * (std::cos(own->outAngle) + 1.0f) / 2.0f, boss->rotation.z, 1e-5f);
    // The parts sit in the boss's space.
    EXPECT_EQ(boss->xform, boss->body.postXform);
    EXPECT_EQ(boss->xform, boss->leftWing.postXform);
  }
}

TEST_F(BossChickenTest, HitsFlinchAndShedFeathersAtMostEveryTenthAndPluckAtMostEveryHalfSecond) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = enemies.build<BossChickenB>([](BossChickenB& boss) { boss.construct(0.0f); });
  frames(3);
  BossChicken* boss = bossOn(ann, uid);
  // Hits at (10, 20), several in one frame or the given seconds (and three frames) after the last.
  struct Step {
    double after;
    int hits;
    bool bSpray, bPluck;
  };
  const Step steps[] = {{0.0, 2, true, true}, {0.2, 1, true, false}, {0.35, 1, true, true}};
  int plucks = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("hits after " + std::to_string(step.after));
    clock.advanceSeconds(step.after);
    const double sprayBefore = boss->lastFeatherTime;
    const std::size_t feathersBefore = madeOn(effects.feathers, ann).size();
    // Where the boss is when the hits reach the client, and how each machine takes them.
    Vector3f at;
    std::map<NetRole*, float> flinch;
    shared([&at, &ann, uid](NetRole& role) {
      if (&role == &ann) at = find<BossChicken>(role, uid)->position;
    });
    for (int i = 0; i < step.hits; ++i) enemies.hit(uid, 0, 10);
    shared([&flinch, uid](NetRole& role) { flinch[&role] = find<BossChicken>(role, uid)->hitFlinch; });
    frames(3);
    EXPECT_EQ(1.0f, flinch[&ann]);
    EXPECT_EQ(0.0f, flinch[&server()]) << "the server does not flinch";
    EXPECT_EQ(step.bSpray, boss->lastFeatherTime != sprayBefore);
    const auto feathers = madeOn(effects.feathers, ann);
    EXPECT_LE(feathers.size() - feathersBefore, 2u) << "one spray for hits within a tenth of a second";
    // Away from the boss: within a quarter turn of the way from the hit to the centre.
    const float away = std::atan2(at.y - 20.0f, at.x - 10.0f);
    for (std::size_t i = feathersBefore; i < feathers.size(); ++i) {
      EXPECT_EQ(Vector3f(10.0f, 20.0f, 0.0f), feathers[i].position);
      EXPECT_LE(std::fabs(std::remainder(feathers[i].direction - away, FULL_TURN)), PI / 2.0f + 1e-4f);
      EXPECT_GE(feathers[i].size, 50.0f);
      EXPECT_LT(feathers[i].size, 200.0f);
    }
    plucks += step.bPluck;
    EXPECT_EQ(plucks, voicesOfAll(u"chickPluck", 6));
  }
  EXPECT_TRUE(madeOn(effects.feathers, server()).empty());

  // Right after a hit the head shows its last frame; half a second later the first, and the
  // wobble is over.
  Texture* heads = findTexture(u"chickenBossHeadXmas");
  EXPECT_EQ(heads->skins.back().get(), boss->head.pSkin);
  frames(31);
  EXPECT_EQ(0.0f, boss->hitFlinch);
  EXPECT_EQ(heads->skins.front().get(), boss->head.pSkin);
  EXPECT_NEAR(1.0f + 0.03125f * std::cos(FULL_TURN * boss->bobPhase), boss->scale.x, 1e-5f);

  // Over many sprays: up to two feathers each with the detail setting on, one with it off.
  for (std::int32_t detail : {1, 0}) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    setDetail(detail);
    std::set<std::size_t> counts;
    for (int i = 0; i < 30; ++i) {
      clock.advanceSeconds(0.2);
      const std::size_t before = madeOn(effects.feathers, ann).size();
      enemies.hit(uid, 0, 10);
      frames(3);
      counts.insert(madeOn(effects.feathers, ann).size() - before);
    }
    EXPECT_EQ(detail ? (std::set<std::size_t>{0, 1, 2}) : (std::set<std::size_t>{0, 1}), counts);
  }

  // The fatal hit sprays but does not pluck.
  clock.advanceSeconds(1.0);
  const int before = voicesOfAll(u"chickPluck", 6);
  enemies.hit(uid, 0, 1000000);
  frames(3);
  EXPECT_EQ(before, voicesOfAll(u"chickPluck", 6));
  EXPECT_EQ(nullptr, ann.findObjectOrNull(uid));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossChickenTest, EggsLeaveNearTheBodyAndFallAlikeOnEveryMachine) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = enemies.build<BossChickenC>([](BossChickenC& boss) { boss.construct(-300.0f); });
  bosses.holdFire(uid);
  frames(3);
  // Attacks from a fixed point, in bodies on every machine, as the attack call runs them; each
  // machine's egg as it leaves.
  const Vector3f from(100.0f, 50.0f, 0.0f);
  std::map<NetRole*, std::vector<Vector3f>> starts;
  for (int i = 0; i < 12; ++i)
    shared([&starts, from, uid](NetRole& role) {
      BossChicken* boss = find<BossChicken>(role, uid);
      boss->local_attack(from, 0);
      starts[&role].push_back(static_cast<Egg*>(static_cast<XafBase*>(GC->enemyShotLayer->lastChild))->position);
    });
  frames(3);
  ASSERT_EQ(12u, starts[&ann].size());
  EXPECT_EQ(starts[&server()], starts[&ann]);
  for (const Vector3f& start : starts[&ann]) {
    // Within 0.7 × 50 of the point across and up to 0.7 × 50 below it.
    EXPECT_LE(std::fabs(start.x - from.x), 35.0f);
    EXPECT_LE(start.y, from.y);
    EXPECT_GE(start.y, from.y - 35.0f);
  }
  const std::vector<Egg*> eggs = chickens.eggsOn(ann);
  ASSERT_EQ(12u, eggs.size());
  std::set<float> speeds;
  for (const Egg* egg : eggs) {
    EXPECT_NEAR(0.0f, egg->velocity.x, 1e-4f) << "straight down";
    EXPECT_GE(-egg->velocity.y, 50.0f);
    EXPECT_LT(-egg->velocity.y, 250.0f);
    EXPECT_EQ(findSkin(u"egg:0"), egg->pSkin);
    speeds.insert(egg->velocity.y);
  }
  EXPECT_GT(speeds.size(), 1u) << "each speed its own shared draw";
  EXPECT_EQ(12, voicesOf(u"eggDrop"));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossChickenTest, TheDeathOfOneBClearsEveryEggOnScreenAndDropsWhatItCarried) {
  Client& ann = join(u"Ann");
  const std::int32_t left = enemies.build<BossChickenB>([](BossChickenB& boss) { boss.construct(-200.0f); });
  const std::int32_t right = enemies.build<BossChickenB>([](BossChickenB& boss) { boss.construct(200.0f); });
  bosses.holdFire(left);
  bosses.holdFire(right);
  frames(3);
  // Attacks on screen (the bosses are still coming in above it), in bodies on every machine.
  for (std::int32_t uid : {left, right, left})
    shared([uid](NetRole& role) { find<BossChicken>(role, uid)->local_attack(Vector3f(0.0f, 150.0f, 0.0f), 0); });
  chickens.layEgg(Vector3f(0.0f, 100.0f, 0.0f), -QUARTER_TURN, 10.0f);
  frames(3);
  ASSERT_EQ(4u, chickens.eggsOn(ann).size());

  bosses.pastEarlyBird();
  enemies.hit(left, 0, 1000000);
  frames(3);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(left));
    EXPECT_NE(nullptr, bossOn(*role, right)) << "the other boss fights on";
    EXPECT_TRUE(chickens.eggsOn(*role).empty()) << "the other boss's and every other egg go too";
    // A gift, four foods of the table's kinds 6 to 9 and five of kind 10.
    EXPECT_EQ(10, countIn<Collectible>(controller(*role)->pickupLayer));
    EXPECT_EQ(100000, player(*role, 0)->score);
  }
  const XafBase* shown = controller(ann)->effectLayer;
  EXPECT_EQ(1, countIn<SmokeBurst>(shown));
  EXPECT_EQ(1, countIn<FlareBurst>(shown));
  EXPECT_EQ(1, countIn<ExplosionBurst>(shown));
  EXPECT_EQ(0, countIn<SmokeBurst>(controller(server())->effectLayer));
  EXPECT_EQ(1, voicesOf(u"explosionBoss"));
  EXPECT_EQ(1, voicesOf(u"chickBossDie"));
  EXPECT_EQ(0.05f, controller(ann)->worldContext->getBlenderCamera()->shakeAmplitude);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossChickenTest, APeersSecondConstructIsMalformedAndEggsNeedARole) {
  Client& ann = join(u"Ann");
  const std::int32_t plain = enemies.build<BossChickenC>([](BossChickenC& boss) { boss.construct(0.0f); });
  const std::int32_t first = enemies.build<BossChickenA>([](BossChickenA& boss) { boss.construct(0.0f); });
  frames(3);
  for (std::int32_t uid : {plain, first}) {
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] {
      if (uid == first) {
        BossChickenAConstructRpc rpc(bossOn(server(), uid), 100.0f);
        THEROLE->queueRPC(rpc);
      } else {
        BossChickenConstructRpc rpc(bossOn(server(), uid), 100.0f);
        THEROLE->queueRPC(rpc);
      }
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID) << "no second set of parts";
  }
  EXPECT_TRUE(worldsIdentical());

  BossChickenB loose;
  EXPECT_NE(std::string::npos, fatalText([&] { loose.local_attack(Vector3f(), 0); }).find("THEROLE != NULL"));
}

}  // namespace
