// Shots in a session of a server and its clients: built in a body on every machine, flying alike
// everywhere, judged by the server against the circle lists, their hits reaching every machine,
// their removal on a hit, off screen or past their stop, the rays' drawn span, the hit effects and
// the statistics they count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/AssetList.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "player/Bullet.h"
#include "player/BulletCalls.h"
#include "player/BulletDefault.h"
#include "player/BulletDefaultB.h"
#include "player/BulletFork.h"
#include "player/BulletForkB.h"
#include "player/BulletGatling.h"
#include "player/BulletGatlingA.h"
#include "player/BulletGatlingB.h"
#include "player/BulletNeutron.h"
#include "player/BulletNeutronA.h"
#include "player/BulletNeutronB.h"
#include "player/BulletPersistent.h"
#include "player/BulletRay.h"
#include "player/CollisionCircle.h"
#include "render/Flare.h"
#include "render/FlareBurst.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/SpanQuad.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "support/SessionHarness.h"
#include "support/ShotTargets.h"

namespace {

using sessiontest::SessionHarness;

using shottest::Damage;
using shottest::damages;
using shottest::damagesOn;

using Maker = std::function<Bullet*()>;
template <typename T>
Maker make() {
  return [] { return new T; };
}

constexpr float UP = QUARTER_TURN;
constexpr float RAY_SPEED = 600.0f;  // 10 units a frame

class ShotTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    damages.clear();
    // The clients' copies trail the server's by up to a network tick.
    float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = 384.0f * static_cast<float>(reptest::NET_TICK) + 1.0f;
  }

  // A target with a circle of the radius at the position, built on every machine; its circle's UID.
  std::int32_t target(Vector3f where, float radius, bool bEnemy = true) {
    // The bodies run on the clients after this returns: the UID is the server's to write.
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      CollisionCircle* circle = shottest::makeTarget(role, where, radius, bEnemy);
      if (role.isServerRole()) *uid = circle->objectUID;
    });
    return *uid;
  }

  // A shot made and constructed as a weapon's or an enemy's body makes it; its UID. An owned shot
  // is a player's (the controller stands in for the ship), one without an owner an enemy's.
  std::int32_t fire(const Maker& maker, Vector3f at, float angle, bool bOwned = true, float raySpeed = RAY_SPEED,
                    const std::function<void(Bullet&)>& prepare = {}) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      Bullet* shot = maker();
      if (prepare) prepare(*shot);
      role.registerObject(shot, 0);
      XafBase* owner = bOwned ? static_cast<XafBase*>(GC) : nullptr;
      if (auto* ray = dynamic_cast<BulletRay*>(shot))
        ray->construct(owner, at, angle, raySpeed);
      else if (auto* pellet = dynamic_cast<BulletDefault*>(shot))
        pellet->construct(owner, at, angle);
      else if (auto* fork = dynamic_cast<BulletFork*>(shot))
        fork->construct(owner, at, angle);
      else if (auto* neutron = dynamic_cast<BulletNeutron*>(shot))
        neutron->construct(owner, at, angle);
      else
        shot->local_construct(owner, at, angle);
      shot->rpcPostReplicate();
      shot->rpcPostConstruct();
      (bOwned ? GC->playerShotLayer : GC->enemyShotLayer)->rpcAddChild(shot);
      if (role.isServerRole()) *uid = shot->objectUID;
    });
    return *uid;
  }

  template <typename T = Bullet>
  T* shot(NetRole& role, std::int32_t uid) {
    return dynamic_cast<T*>(role.findObjectOrNull(uid));
  }

  // The client's hit effects: its own unregistered children of the effects layer.
  template <typename T>
  int effectsOn(NetRole& role) {
    int count = 0;
    for (BasicLink* link = controller(role)->effectLayer->firstChild; link; link = link->next)
      if (dynamic_cast<T*>(static_cast<XafBase*>(link)) && static_cast<XafBase*>(link)->objectUID <= 0) ++count;
    return count;
  }

  bool goneEverywhere(std::int32_t uid) {
    for (NetRole* role : machines())
      if (role->findObjectOrNull(uid)) return false;
    return true;
  }
};

// ---- the classes ----

struct ClassRow {
  const char* className;  // registered name
  Maker maker;
  const char* skin;  // for a ray, its source
  std::int32_t damage;
  std::int32_t bits;
  bool bDestroyOnHit;
  float widthScale;  // rays
};

const std::vector<ClassRow>& classTable() {
  static const std::vector<ClassRow> rows = {
      {"_a276be48", make<Bullet>(), nullptr, 1, 0, true, 1.0f},
      {"_433c85c5", make<BulletPersistent>(), nullptr, 1, 0, false, 1.0f},
      {"_35b6fc4d", make<BulletDefault>(), "bulletDefault:0", 100, 2, true, 1.0f},
      {"_ec96861f", make<BulletDefaultB>(), "bulletDefault:1", 200, 2, true, 1.0f},
      {"_60e4ec1a", make<BulletFork>(), "bulletFork:0", 300, 16, true, 1.0f},
      {"_7d826f8c", make<BulletForkB>(), "bulletFork:1", 450, 16, true, 1.0f},
      {"_38972a33", make<BulletNeutron>(), "bulletNeutron:0", 175, 8, true, 1.0f},
      {"_4b7c70c5", make<BulletNeutronA>(), "bulletNeutron:1", 300, 8, true, 1.0f},
      {"_4b7c70c6", make<BulletNeutronB>(), "bulletNeutron:2", 500, 8, true, 1.0f},
      {"_60e4b0b6", make<BulletRay>(), nullptr, 1, 0, false, 1.0f},
      {"_14543c6e", make<BulletGatling>(), "bulletGatling:1", 50, 2, false, 0.5f},
      {"_9edbca60", make<BulletGatlingA>(), "bulletGatling:1", 75, 2, false, 0.85f},
      {"_9edbca61", make<BulletGatlingB>(), "bulletGatling:1", 125, 2, false, 1.0f},
  };
  return rows;
}

TEST_F(ShotTest, EveryClassFliesAlikeOnEveryMachineAndALateJoinerGetsTheSameShots) {
  join(u"Ann");
  join(u"Bob");
  auto volley = [&] {
    std::vector<std::int32_t> uids;
    float x = -360.0f;
    for (const ClassRow& row : classTable()) {
      uids.push_back(fire(row.maker, {x, -200.0f, 0.0f}, UP));
      x += 60.0f;
    }
    return uids;
  };
  auto allMovingGone = [&](const std::vector<std::int32_t>& uids) {
    for (std::size_t i = 2; i < uids.size(); ++i)
      if (!goneEverywhere(uids[i])) return false;
    return true;
  };
  const std::vector<std::int32_t> uids = volley();
  // Where each shot was after each frame, on every machine.
  std::map<std::pair<const NetRole*, std::int32_t>, std::vector<Vector3f>> tracks;
  auto record = [&] {
    for (NetRole* role : machines())
      for (std::int32_t uid : uids)
        if (Bullet* flying = shot(*role, uid)) tracks[{role, uid}].push_back(flying->position);
  };
  for (int i = 0; i < 9; ++i) frame(), record();
  for (NetRole* role : machines()) {
    for (std::size_t i = 0; i < uids.size(); ++i) {
      const ClassRow& row = classTable()[i];
      SCOPED_TRACE(std::string(row.className) + (role->isServerRole() ? " on the server" : " on a client"));
      Bullet* made = shot(*role, uids[i]);
      ASSERT_NE(nullptr, made);
      EXPECT_EQ(row.className, toUtf8(made->getClass()->getName()));
      EXPECT_EQ(row.damage, made->damage);
      EXPECT_EQ(row.bits, made->damageType);
      EXPECT_EQ(row.bDestroyOnHit, made->bDestroyOnHit);
      EXPECT_EQ(controller(*role), made->owner.get());
      EXPECT_EQ(UP, made->direction);
      EXPECT_EQ(UP, made->rotation.z);
      if (auto* ray = dynamic_cast<BulletRay*>(made)) {
        EXPECT_EQ(row.widthScale, ray->scale.y);
        EXPECT_EQ(row.skin ? findSkin(fromUtf8(row.skin)) : nullptr, ray->getQuad().pSource);
      } else if (row.skin) {
        EXPECT_EQ(findSkin(fromUtf8(row.skin)), made->pSkin);
      }
    }
  }
  // The base classes have the plain tick: they stay where they were made.
  for (NetRole* role : machines())
    for (std::size_t i : {0u, 1u})
      EXPECT_EQ(Vector3f(-360.0f + 60.0f * i, -200.0f, 0.0f), shot(*role, uids[i])->position);
  EXPECT_TRUE(worldsIdentical());

  // Every moving shot leaves the screen, and goes from every machine.
  EXPECT_TRUE(runUntil([&] {
    record();
    return allMovingGone(uids);
  }));
  EXPECT_TRUE(worldsIdentical());
  // Each client's copy, a few frames behind, passed through exactly the server's positions.
  for (std::size_t i = 2; i < uids.size(); ++i) {
    SCOPED_TRACE(classTable()[i].className);
    const std::vector<Vector3f>& onServer = tracks[{&server(), uids[i]}];
    for (auto& each : session->clients) {
      const std::vector<Vector3f>& onClient = tracks[{each.get(), uids[i]}];
      EXPECT_GT(onClient.size(), 20u);
      for (const Vector3f& where : onClient)
        EXPECT_NE(onServer.end(), std::find(onServer.begin(), onServer.end(), where))
            << where.x << ", " << where.y << " is not on the server's track";
    }
  }

  // A client joining while a volley flies receives the shots through their fields.
  const std::vector<std::int32_t> late = volley();
  frames(9);
  join(u"Cid");
  frames(6);
  for (std::int32_t uid : late) EXPECT_NE(nullptr, client(2).findObjectOrNull(uid));
  EXPECT_TRUE(worldsIdentical());
  EXPECT_TRUE(runUntil([&] { return allMovingGone(late); }));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(ShotTest, TheServerFindsTheHitAndEveryMachineTakesTheDamageOnce) {
  join(u"Ann");
  join(u"Bob");
  struct Fired {
    const ClassRow* row;
    std::int32_t shot;
    std::int32_t circle;
  };
  std::vector<Fired> fired;
  float x = -300.0f;
  for (const ClassRow& row : classTable()) {
    if (!row.skin) continue;  // the base classes do not move
    const std::int32_t circle = target({x, 100.0f, 0.0f}, 16.0f);
    fired.push_back({&row, fire(row.maker, {x, 0.0f, 0.0f}, UP), circle});
    x += 60.0f;
  }
  frames(45);
  EXPECT_TRUE(worldsIdentical());
  for (NetRole* role : machines()) {
    const std::vector<Damage> seen = damagesOn(*role);
    EXPECT_EQ(fired.size(), seen.size());
    for (const Fired& each : fired) {
      SCOPED_TRACE(std::string(each.row->className) + (role->isServerRole() ? " on the server" : " on a client"));
      int hits = 0;
      for (const Damage& damage : seen) {
        if (damage.shot != each.shot) continue;
        ++hits;
        EXPECT_EQ(each.circle, damage.circle);
        EXPECT_EQ(each.row->damage, damage.damage);
        EXPECT_EQ(each.row->bits, damage.bits);
        EXPECT_EQ(0.0f, damage.position.z);
      }
      EXPECT_EQ(1, hits) << "a ray hits once in its life, a pellet dies on its hit";
      // The pellets went on their hit, the rays once their length had passed the hit point.
      EXPECT_EQ(nullptr, role->findObjectOrNull(each.shot));
    }
  }
}

TEST_F(ShotTest, AShotThatDiesOnItsHitGoesAndAPersistentOneStays) {
  join(u"Ann");
  const std::int32_t circle = target({0.0f, 0.0f, 0.0f}, 16.0f);
  const std::int32_t plain = fire(make<Bullet>(), {0.0f, 0.0f, 0.0f}, UP);
  const std::int32_t persistent = fire(make<BulletPersistent>(), {0.0f, 0.0f, 0.0f}, UP);
  frames(3);
  for (int i = 0; i < 3; ++i) {
    onServer([&] {
      auto* hitCircle = dynamic_cast<CollisionCircle*>(server().findObjectOrNull(circle));
      shot(server(), persistent)->hit(hitCircle, {1.0f, 2.0f, 0.0f});
      if (Bullet* first = shot(server(), plain)) first->hit(hitCircle, {1.0f, 2.0f, 0.0f});
    });
    frames(3);
    EXPECT_TRUE(worldsIdentical());
  }
  for (NetRole* role : machines()) {
    int plainHits = 0, persistentHits = 0;
    for (const Damage& each : damagesOn(*role)) (each.shot == plain ? plainHits : persistentHits) += 1;
    EXPECT_EQ(1, plainHits);
    EXPECT_EQ(3, persistentHits);
    EXPECT_EQ(nullptr, role->findObjectOrNull(plain));
    EXPECT_NE(nullptr, role->findObjectOrNull(persistent));
  }
}

// Two circles in the shot's way: the first eligible one in list order takes the hit.
TEST_F(ShotTest, TheFirstEligibleCircleInListOrderIsHit) {
  struct Case {
    const char* name;
    bool bFirstDisabled;
    bool bFirstInvulnerable;
    bool bFirstHit;
  };
  const Case cases[] = {
      {"both eligible", false, false, true},
      {"the first disabled", true, false, false},
      {"the first's owner invulnerable", false, true, false},
  };
  join(u"Ann");
  float x = -200.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    damages.clear();
    const std::int32_t first = target({x, 100.0f, 0.0f}, 16.0f);
    const std::int32_t second = target({x, 104.0f, 0.0f}, 16.0f);
    frames(3);
    if (c.bFirstDisabled)
      shared(
          [first](NetRole& role) { dynamic_cast<CollisionCircle*>(role.findObjectOrNull(first))->setEnabled(false); });
    if (c.bFirstInvulnerable)
      onServer([&] {
        dynamic_cast<CollisionCircle*>(server().findObjectOrNull(first))->getOwner()->rpcSetInvulnerable(true);
      });
    fire(make<BulletFork>(), {x, 0.0f, 0.0f}, UP);
    frames(30);
    for (NetRole* role : machines()) {
      const std::vector<Damage> seen = damagesOn(*role);
      ASSERT_EQ(1u, seen.size());
      EXPECT_EQ(c.bFirstHit ? first : second, seen[0].circle);
    }
    x += 200.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

// The server's own hit keeps its unrounded x and y; the clients get them as 16-bit floats. Every
// machine's z is 0.
TEST_F(ShotTest, TheHitPositionReachesTheClientsAs16BitFloats) {
  join(u"Ann");
  const std::int32_t circle = target({0.0f, 0.0f, 0.0f}, 16.0f);
  const std::int32_t persistent = fire(make<BulletPersistent>(), {0.0f, 0.0f, 0.0f}, UP);
  frames(3);
  const Vector3f where(100.3f, -7.77f, 5.0f);
  ASSERT_NE(where.x, Packet::roundFloat16(where.x));
  ASSERT_NE(where.y, Packet::roundFloat16(where.y));
  onServer([&] {
    shot(server(), persistent)->hit(dynamic_cast<CollisionCircle*>(server().findObjectOrNull(circle)), where);
  });
  frames(3);
  const std::vector<Damage> onServer = damagesOn(server());
  const std::vector<Damage> onClient = damagesOn(client(0));
  ASSERT_EQ(1u, onServer.size());
  ASSERT_EQ(1u, onClient.size());
  EXPECT_EQ(Vector3f(where.x, where.y, 0.0f), onServer[0].position);
  EXPECT_EQ(Vector3f(Packet::roundFloat16(where.x), Packet::roundFloat16(where.y), 0.0f), onClient[0].position);
}

// A hit that names no circle cannot be applied: the client drops the packet and counts it.
TEST_F(ShotTest, APeersHitWithoutACircleIsDroppedAndCounted) {
  Client& ann = join(u"Ann");
  target({0.0f, 0.0f, 0.0f}, 16.0f);
  const std::int32_t persistent = fire(make<BulletPersistent>(), {0.0f, 0.0f, 0.0f}, UP);
  frames(3);
  const std::function<void(Bullet*)> cases[] = {
      [](Bullet* shot) {
        BulletHitRpc rpc(shot, nullptr, {1.0f, 2.0f, 0.0f});
        THEROLE->queueRPC(rpc);
      },
      [](Bullet* shot) {
        BulletHitInPlaceRpc rpc(shot, nullptr);
        THEROLE->queueRPC(rpc);
      },
  };
  for (const auto& queue : cases) {
    const std::int32_t before = ann.malformedPackets;
    asRole(server(), [&] { queue(shot(server(), persistent)); });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
  }
  EXPECT_TRUE(damages.empty());
  EXPECT_TRUE(worldsIdentical());
}

// shotsFired counts every constructed shot, the enemies' rays too; shotsImpacted only the hits of
// shots with an owner. Each machine counts in its own statistics.
TEST_F(ShotTest, TheWaveStatisticsCountFiredShotsAndTheOwnedShotsHits) {
  struct Case {
    const char* name;
    Maker maker;
    bool bOwned;
    bool bTargetIsEnemy;
    std::int32_t impacted;
  };
  const Case cases[] = {
      {"a player's fork shot", make<BulletFork>(), true, true, 1},
      {"a fork shot without an owner", make<BulletFork>(), false, true, 0},
      {"a player's gatling ray", make<BulletGatling>(), true, true, 1},
      {"an enemy's ray, which tests the ships", make<BulletRay>(), false, false, 0},
  };
  join(u"Ann");
  float x = -300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    damages.clear();
    target({x, 100.0f, 0.0f}, 16.0f, c.bTargetIsEnemy);
    frames(3);
    std::vector<Stats> before;
    for (NetRole* role : machines()) before.push_back(controller(*role)->waveStats);
    fire(c.maker, {x, 0.0f, 0.0f}, UP, c.bOwned);
    frames(30);
    for (std::size_t i = 0; i < machines().size(); ++i) {
      const Stats& now = controller(*machines()[i])->waveStats;
      EXPECT_EQ(1u, damagesOn(*machines()[i]).size());
      EXPECT_EQ(before[i].shotsFired + 1, now.shotsFired);
      EXPECT_EQ(before[i].shotsImpacted + c.impacted, now.shotsImpacted);
    }
    x += 200.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

// ---- the player's shots ----

// The pellet's speed grows before it moves the pellet: 128 + 384 t, about 320 units in the first
// second. Its speed travels as the raw single, low byte first.
TEST_F(ShotTest, TheDefaultPelletSpeedsUpBeforeItMoves) {
  struct Case {
    int frames;
    float speed;
    float distance;  // the sum of the speeds after each frame's growth, over the frames
  };
  const Case cases[] = {{1, 134.4f, 2.24f}, {30, 320.0f, 113.6f}, {60, 512.0f, 323.2f}};
  join(u"Ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const std::int32_t uid = fire(make<BulletDefault>(), {0.0f, -200.0f, 0.0f}, UP);
    frames(c.frames);
    auto* pellet = shot<BulletDefault>(server(), uid);
    ASSERT_NE(nullptr, pellet);
    EXPECT_NEAR(c.speed, pellet->speed, 0.01f);
    EXPECT_NEAR(c.distance, pellet->position.y + 200.0f, 0.01f);
    EXPECT_NEAR(0.0f, pellet->position.x, 0.001f);

    Packet packet(PACKET_FILTER_1);
    asRole(server(), [&] { pellet->serializeFields(packet); });
    ASSERT_GE(packet.getLength(), 4);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &pellet->speed, sizeof bits);
    const std::uint8_t* tail = packet.getData() + packet.getLength() - 4;
    EXPECT_EQ(bits, tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::uint32_t>(tail[3]) << 24);
  }
}

// A pellet off screen goes before any hit test in that tick; a fork or neutron shot tests first
// and may still hit in the tick it leaves.
TEST_F(ShotTest, OffScreenAPelletGoesWithoutAHitWhileForkAndNeutronShotsStillHit) {
  struct Case {
    const char* name;
    Maker maker;
    bool bHits;
  };
  const Case cases[] = {
      {"default", make<BulletDefault>(), false},
      {"default B", make<BulletDefaultB>(), false},
      {"fork", make<BulletFork>(), true},
      {"neutron", make<BulletNeutron>(), true},
  };
  join(u"Ann");
  float y = -150.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    damages.clear();
    // Right of the screen's edge, where the shot's first step ends.
    target({505.0f, y, 0.0f}, 20.0f);
    frames(3);
    const std::int32_t uid = fire(c.maker, {500.0f, y, 0.0f}, 0.0f);
    frames(4);
    EXPECT_TRUE(goneEverywhere(uid));
    for (NetRole* role : machines()) EXPECT_EQ(c.bHits ? 1u : 0u, damagesOn(*role).size());
    y += 100.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

// A ray tests the front part of its length, no more than it has covered; its first hit sets the
// stop length at the hit point, and it goes once its whole length has passed that point.
TEST_F(ShotTest, ARayStopsAtItsFirstHitAndGoesOnceItsLengthHasPassed) {
  struct Case {
    const char* name;
    bool bOwned;
    bool bTargetIsEnemy;
    float targetY;  // ahead of the ray's start, radius 10
    bool bHits;
  };
  const Case cases[] = {
      {"a player's ray hits an enemy ahead", true, true, 200.0f, true},
      {"an enemy's ray hits a ship ahead", false, false, 200.0f, true},
      {"an enemy's ray passes enemies", false, true, 200.0f, false},
      {"a young ray does not reach behind its start", true, true, -40.0f, false},
  };
  join(u"Ann");
  // Clear of Ann's ship at the centre line.
  float x = -340.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    damages.clear();
    target({x, -200.0f + c.targetY, 0.0f}, 10.0f, c.bTargetIsEnemy);
    frames(3);
    const std::int32_t uid = fire(make<BulletGatling>(), {x, -200.0f, 0.0f}, UP, c.bOwned);
    frames(25);
    const std::vector<Damage> seen = damagesOn(server());
    auto* ray = shot<BulletRay>(server(), uid);
    ASSERT_NE(nullptr, ray);
    if (!c.bHits) {
      EXPECT_TRUE(seen.empty());
      EXPECT_EQ(BulletRay::NO_STOP, ray->stopLength);
      x += 150.0f;
      continue;
    }
    ASSERT_EQ(1u, seen.size());
    // At the circle's near edge, 190 units from the start.
    EXPECT_NEAR(190.0f, ray->stopLength, 0.01f);
    EXPECT_NEAR(x, seen[0].position.x, 0.01f);
    EXPECT_NEAR(-10.0f, seen[0].position.y, 0.01f);
    EXPECT_TRUE(ray->bStopped);
    // Still alive while travelled is within stopLength + L = 318, gone after.
    EXPECT_TRUE(runUntil([&] { return shot<BulletRay>(server(), uid)->travelled > 310.0f; }));
    EXPECT_NE(nullptr, server().findObjectOrNull(uid));
    frames(3);
    EXPECT_TRUE(goneEverywhere(uid));
    EXPECT_EQ(1u, damagesOn(server()).size());
    x += 150.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

// The client draws the span of the source skin that the ray covers: a ray that grows from its
// start shows only what it has covered, and after a hit nothing beyond the hit point. The stop
// length reaches the client as a 16-bit float.
TEST_F(ShotTest, TheClientDrawsOnlyTheRaysCoveredSpanUpToItsHitPoint) {
  struct Case {
    const char* name;
    Maker maker;
    bool bGrows;
  };
  const Case cases[] = {
      {"a ray growing from its start",
       [] {
         auto* ray = new BulletRay;
         ray->setSourceSkin(findQuad(u"bulletGatling:1"));
         return ray;
       },
       true},
      {"a gatling ray at full length from the start", make<BulletGatling>(), false},
  };
  join(u"Ann");
  constexpr float L = SessionHarness::GATLING_RAY_LENGTH;
  float x = -200.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Its near edge 190.3 from the start: a stop length that 16 bits cannot hold.
    target({x, 0.3f, 0.0f}, 10.0f);
    frames(3);
    const std::int32_t uid = fire(c.maker, {x, -200.0f, 0.0f}, UP);
    // The edges of the drawn quad (its vertices centred on the full skin, the tail on the left).
    auto checkSpan = [&](float expectedTailCut, float expectedHeadCut) {
      auto* ray = shot<BulletRay>(client(0), uid);
      ASSERT_NE(nullptr, ray);
      const Vertex* v = ray->getQuad().vertexBuffer.vertexData.get();
      EXPECT_NEAR(-L / 2.0f + expectedTailCut, v[0].x, 0.01f) << "travelled " << ray->travelled;
      EXPECT_NEAR(L / 2.0f - expectedHeadCut, v[1].x, 0.01f) << "travelled " << ray->travelled;
    };
    ASSERT_TRUE(runUntil([&] {
      auto* ray = shot<BulletRay>(client(0), uid);
      return ray && ray->travelled > 50.0f;
    }));
    const float young = shot<BulletRay>(client(0), uid)->travelled;
    checkSpan(c.bGrows ? L - young : 0.0f, 0.0f);

    ASSERT_TRUE(runUntil([&] {
      auto* ray = shot<BulletRay>(client(0), uid);
      return ray && ray->travelled > 250.0f;
    }));
    const float serverStop = shot<BulletRay>(server(), uid)->stopLength;
    const float clientStop = shot<BulletRay>(client(0), uid)->stopLength;
    EXPECT_NEAR(190.3f, serverStop, 0.01f);
    EXPECT_EQ(Packet::roundFloat16(serverStop), clientStop);
    EXPECT_NE(serverStop, clientStop);
    checkSpan(0.0f, shot<BulletRay>(client(0), uid)->travelled - clientStop);
    x += 200.0f;
  }
  EXPECT_TRUE(worldsIdentical());
}

// High detail: a pellet's hit shows a flare burst, a neutron shot's a particle, a gatling ray's a
// flare, each on the clients only; the fork shot shows none. Low detail: no effect, the same
// damage.
TEST_F(ShotTest, HitEffectsShowOnTheClientsOnlyAtHighDetail) {
  struct Case {
    const char* name;
    Maker maker;
    int flareBursts;
    int flares;
    int particleBursts;
  };
  const Case cases[] = {
      {"default", make<BulletDefault>(), 1, 0, 0}, {"default B", make<BulletDefaultB>(), 1, 0, 0},
      {"neutron", make<BulletNeutron>(), 0, 0, 1}, {"neutron B", make<BulletNeutronB>(), 0, 0, 1},
      {"gatling", make<BulletGatling>(), 0, 1, 0}, {"fork", make<BulletFork>(), 0, 0, 0},
  };
  join(u"Ann");
  for (int detail : {1, 0}) {
    global->gameConfiguration->detail = detail;
    float x = -300.0f;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at detail " + std::to_string(detail));
      damages.clear();
      effects.particleBursts.clear();
      target({x, 0.0f, 0.0f}, 16.0f);
      // The last case's effects have run their course.
      ASSERT_TRUE(runUntil([&] { return effectsOn<FlareBurst>(client(0)) + effectsOn<Flare>(client(0)) == 0; }));
      fire(c.maker, {x, -100.0f, 0.0f}, UP);
      ASSERT_TRUE(runUntil([&] { return !damagesOn(client(0)).empty(); }));
      const int shown = detail >= 1 ? 1 : 0;
      EXPECT_EQ(shown * c.flareBursts, effectsOn<FlareBurst>(client(0)));
      EXPECT_EQ(shown * c.flares, effectsOn<Flare>(client(0)));
      EXPECT_EQ(static_cast<std::size_t>(shown * c.particleBursts), effects.particleBursts.size());
      for (const auto& burst : effects.particleBursts) {
        EXPECT_EQ(&client(0), burst.role);
        EXPECT_EQ(1, burst.count);
        EXPECT_EQ(damagesOn(client(0))[0].position, burst.position);
        EXPECT_EQ(50.0f, burst.rangeMin);
        EXPECT_EQ(100.0f, burst.rangeMax);
        EXPECT_GE(burst.direction, 0.0f);
        EXPECT_LT(burst.direction, FULL_TURN);
        EXPECT_EQ(FULL_TURN, burst.spread);
        EXPECT_EQ(0xFF80FF00u, burst.colour);
        EXPECT_EQ(1.0f, burst.lifetime);
      }
      EXPECT_EQ(0, effectsOn<FlareBurst>(server()) + effectsOn<Flare>(server()));
      EXPECT_EQ(1u, damagesOn(server()).size());
      x += 100.0f;
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

// The ray's length is its source skin's width: the harness draws it as wide as the asset list
// records the built art.
TEST_F(ShotTest, TheGatlingRayIsAsLongAsTheAssetListRecords) {
  AssetList list;
  std::string error;
  ASSERT_TRUE(list.loadFile(std::filesystem::path(TEST_SOURCE_DIR) / ".." / "assets" / "list" / "ships.list", error))
      << error;
  std::string recorded;
  for (const AssetRow& row : list.getRows())
    if (!row.names.empty() && row.names.front() == "bulletGatling") recorded = row.params.at("hitLength");
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(std::stoi(recorded), SessionHarness::GATLING_RAY_LENGTH);
  BulletGatling ray;
  EXPECT_EQ(static_cast<float>(SessionHarness::GATLING_RAY_LENGTH), ray.getSkinLength());
}

}  // namespace
