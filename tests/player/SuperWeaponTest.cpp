// The super weapon in a session: the server's launch decision and the order of its calls, the choice
// of missile or mine, the missile's flight and the explosion zone (a long frame across it too), the
// mine's fuse, and the explosion on every machine: each enemy hit once, the enemy shots cleared, the
// launch counted, and the effects by detail on the clients only.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "core/MathUtils.h"
#include "player/PlayerObject.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "player/SuperWeapon.h"
#include "player/SuperWeaponDefault.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/ExplosionBurst.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/DamageProbe.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::DamageProbe;
using sessiontest::SessionHarness;

// A super weapon that notes, on each machine, how many missiles its player had left when its fire
// body ran.
class FireProbe : public SuperWeapon {
  XAF_DECLARE_CLASS(FireProbe)

 public:
  struct Fire {
    const NetRole* role;
    std::int32_t missilesLeft;
    Vector3f position;
  };
  static inline std::vector<Fire> fires;
  void local_fire(const Vector3f& position) override { fires.push_back({THEROLE, findPlayer()->missiles, position}); }
};

XAF_REGISTER_REPLICATED_GAME_CLASS(FireProbe, SuperWeapon, 0x7e57f065)

class SuperWeaponTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    // The missile speeds up every frame; the clients' copies trail the server's by up to a tick.
    float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
    DamageProbe::hits.clear();
    FireProbe::fires.clear();
  }

  // Joins a player whose ship flies 200 units below the centre, and waits until it is alive.
  void joinAlive() {
    join(u"Ann");
    steer(0, Vector3f(0.0f, -200.0f, 0.0f));
    ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
    frames(6);
  }
  static constexpr int KEY_MISSILE = 28;  // player 1's missile key
  // Player 0's missile key goes down on the owning client; returns once the server's record has it.
  void pressMissile() {
    input->keys[KEY_MISSILE] = 0x80;
    ASSERT_TRUE(runUntil([&] { return player(server(), 0)->controls.bMissile; }, 12));
  }
  // And up again, until the server's record has the release.
  void releaseMissile() {
    input->keys[KEY_MISSILE] = 0;
    ASSERT_TRUE(runUntil([&] { return !player(server(), 0)->controls.bMissile; }, 12));
  }
  void setMissiles(std::int32_t n) {
    onServer([&] { player(server(), 0)->setMissiles(n); });
    frames(3);
  }
  // The charges of the class in the controller's shot layer on a machine.
  template <typename T>
  static std::vector<T*> chargesOn(NetRole& role) {
    std::vector<T*> found;
    NetRole::CurrentScope scope(&role);
    for (ChildIterator it(GC->playerShotLayer, 0); !it.bDone; it.next())
      if (auto* charge = dynamic_cast<T*>(static_cast<XafBase*>(it.current))) found.push_back(charge);
    return found;
  }
  static int enemyShotsOn(NetRole& role) {
    NetRole::CurrentScope scope(&role);
    int count = 0;
    for (ChildIterator it(GC->enemyShotLayer, 0); !it.bDone; it.next()) ++count;
    return count;
  }
  static std::vector<DamageProbe::Hit> hitsOn(const NetRole& role) {
    std::vector<DamageProbe::Hit> seen;
    for (const auto& hit : DamageProbe::hits)
      if (hit.role == &role) seen.push_back(hit);
    return seen;
  }
  // Two test enemies on every machine, one of two overlapping circles; returns their UIDs.
  std::vector<std::int32_t> buildEnemies() {
    std::vector<std::int32_t> uids;
    shared([&](NetRole& role) {
      std::vector<std::int32_t> made{DamageProbe::make(role, 2)->objectUID, DamageProbe::make(role, 1)->objectUID};
      if (role.isServerRole()) uids = made;
    });
    frames(3);
    return uids;
  }
  // Three stand-ins for enemy shots in the enemy shot layer of every machine.
  void buildEnemyShots() {
    shared([&](NetRole& role) {
      for (int i = 0; i < 3; ++i) {
        auto* shot = new Renderable;
        role.registerObject(shot, 0);
        shot->rpcPostReplicate();
        shot->rpcPostConstruct();
        GC->enemyShotLayer->rpcAddChild(shot);
      }
    });
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(3, enemyShotsOn(*role));
  }
  // Builds a charge of the class on every machine, owned by player 0, at the position; its UID.
  template <typename T>
  std::int32_t buildCharge(const Vector3f& at) {
    std::int32_t uid = 0;
    shared([this, at, &uid](NetRole& role) {
      auto* charge = new T;
      role.registerObject(charge, 0);
      charge->construct(player(role, 0), at);
      charge->rpcPostReplicate();
      charge->rpcPostConstruct();
      GC->playerShotLayer->rpcAddChild(charge);
      if (role.isServerRole()) uid = charge->objectUID;  // the clients run this after the call returned
    });
    return uid;
  }
  // The explosion bursts in a machine's effect layer, by their sprite counts.
  static std::vector<int> burstsOn(NetRole& role) {
    std::vector<int> counts;
    NetRole::CurrentScope scope(&role);
    for (ChildIterator it(GC->effectLayer, 0); !it.bDone; it.next()) {
      auto* burst = dynamic_cast<ExplosionBurst*>(static_cast<XafBase*>(it.current));
      if (!burst) continue;
      int sprites = 0;
      for (ChildIterator sprite(burst, 0); !sprite.bDone; sprite.next()) ++sprites;
      counts.push_back(sprites);
    }
    return counts;
  }
  BlenderCamera* worldCamera(NetRole& role) { return controller(role)->worldContext->getBlenderCamera(); }
};

TEST_F(SuperWeaponTest, EveryShipCarriesTheDefaultSuperWeaponUnderOneUidEverywhere) {
  joinAlive();
  const auto* own = dynamic_cast<SuperWeaponDefault*>(ship(server())->superWeapon.get());
  ASSERT_NE(nullptr, own);
  for (NetRole* role : machines()) {
    const auto* copy = dynamic_cast<SuperWeaponDefault*>(ship(*role)->superWeapon.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(own->objectUID, copy->objectUID);
    EXPECT_EQ(player(*role, 0), copy->owner.get());
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(SuperWeaponTest, APressedMissileExplodesOnEveryMachineHittingEachEnemyOnceAndClearingTheEnemyShots) {
  joinAlive();
  Client& ann = client(0);
  const std::vector<std::int32_t> enemies = buildEnemies();
  for (int detail : {1, 0}) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    global->gameConfiguration->detail = detail;
    DamageProbe::hits.clear();
    effects.shockwaveRings.clear();
    buildEnemyShots();
    setMissiles(1);
    const int used = controller(ann)->waveStats.missilesUsed;
    const int launches = voicesOf(u"missileLaunch");
    const int explosions = voicesOf(u"explosionMissile");
    pressMissile();
    frames(3);
    const auto launched = chargesOn<SuperMissile>(server());
    ASSERT_EQ(1u, launched.size());
    const std::int32_t missile = launched[0]->objectUID;
    for (NetRole* role : machines()) {
      const auto copies = chargesOn<SuperMissile>(*role);
      ASSERT_EQ(1u, copies.size());
      EXPECT_EQ(missile, copies[0]->objectUID);
      EXPECT_EQ(0, player(*role, 0)->missiles);
      EXPECT_EQ(used + 1, controller(*role)->waveStats.missilesUsed);
    }
    EXPECT_EQ(launches + 1, voicesOf(u"missileLaunch")) << "the client's launch sound; the server plays none";
    ASSERT_TRUE(runUntil([&] { return chargesOn<SuperMissile>(ann).empty(); }, 300));
    frames(3);
    for (NetRole* role : machines()) {
      SCOPED_TRACE(role == &ann ? "client" : "server");
      const auto seen = hitsOn(*role);
      ASSERT_EQ(2u, seen.size()) << "each enemy once, the one with two circles too";
      for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(enemies[i], seen[i].target);
        EXPECT_EQ(missile, seen[i].source);
        EXPECT_EQ(10000, seen[i].damage);
        EXPECT_EQ(0, seen[i].damageType);
      }
      EXPECT_EQ(0, enemyShotsOn(*role));
    }
    // The clients' effects; the shake, the sound and the burst follow detail only in its size.
    EXPECT_EQ(explosions + 1, voicesOf(u"explosionMissile"));
    EXPECT_FLOAT_EQ(0.15f, static_cast<float>(worldCamera(ann)->shakeAmplitude));
    EXPECT_FLOAT_EQ(0.75f, static_cast<float>(worldCamera(ann)->shakeDuration));
    EXPECT_EQ(std::vector<int>{detail ? 40 : 10}, burstsOn(ann));
    EXPECT_TRUE(burstsOn(server()).empty());
    if (detail) {
      ASSERT_EQ(1u, effects.shockwaveRings.size());
      const auto& ring = effects.shockwaveRings[0];
      EXPECT_EQ(&ann, ring.role);
      EXPECT_EQ(0xffff8000u, ring.colour);
      EXPECT_EQ(800.0f, ring.radius);
      EXPECT_EQ(0.25, ring.ringStart);
      EXPECT_EQ(1.25, ring.rate);
      EXPECT_LT(ring.position.length(), 64.0f);
    } else {
      EXPECT_TRUE(effects.shockwaveRings.empty());
    }
    EXPECT_TRUE(worldsIdentical());
    releaseMissile();
    frames(120);  // the burst and the shake die away
  }
}

TEST_F(SuperWeaponTest, APressSpendsOneMissileBeforeTheFireCallAndOnlyOnceWhileHeld) {
  joinAlive();
  shared([&](NetRole& role) {
    auto* probe = new FireProbe;
    role.registerObject(probe, 0);
    probe->construct(player(role, 0));
    probe->rpcPostReplicate();
    probe->rpcPostConstruct();
    ship(role)->superWeapon.set(probe);
  });
  frames(3);
  struct Case {
    const char* name;
    std::int32_t missiles;
    std::int32_t fires;  // per machine
    std::int32_t left;
  };
  const Case cases[] = {
      {"no missile: nothing is sent", 0, 0, 0},
      {"one missile: spent, then fired", 1, 1, 0},
      {"three missiles: one per press", 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FireProbe::fires.clear();
    setMissiles(c.missiles);
    pressMissile();
    frames(12);  // held through several network ticks
    releaseMissile();
    frames(3);
    for (NetRole* role : machines()) {
      std::vector<FireProbe::Fire> seen;
      for (const auto& fire : FireProbe::fires)
        if (fire.role == role) seen.push_back(fire);
      ASSERT_EQ(static_cast<std::size_t>(c.fires), seen.size());
      // The fire body finds the missile already spent: the counter's call came first.
      for (const auto& fire : seen) EXPECT_EQ(c.left, fire.missilesLeft);
      EXPECT_EQ(c.left, player(*role, 0)->missiles);
    }
  }
  // A press while the ship is not alive does nothing and is not kept for later.
  FireProbe::fires.clear();
  onServer([&] { ship(server())->rpcSetState(PlayerObject::STATE_HIT, 0.0); });
  frames(3);
  pressMissile();
  frames(3);
  releaseMissile();
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
  frames(6);
  EXPECT_TRUE(FireProbe::fires.empty());
  for (NetRole* role : machines()) EXPECT_EQ(2, player(*role, 0)->missiles);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(SuperWeaponTest, OnlyASoloGameWithTheUnlockableOnDropsMines) {
  struct Case {
    std::int32_t gameType;
    bool bUnlockable;
    bool bMine;
  };
  const Case cases[] = {
      {NetRole::GAME_LAN, true, false},
      {NetRole::GAME_LOCAL, false, false},
      {NetRole::GAME_LOCAL, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameType) + (c.bUnlockable ? " unlockable on" : " unlockable off"));
    options.gameType = c.gameType;
    records->bAlternativeSuper = c.bUnlockable;
    restartSession();
    joinAlive();
    setMissiles(2);
    const int used = controller(server())->waveStats.missilesUsed;
    pressMissile();
    frames(3);
    for (NetRole* role : machines()) {
      EXPECT_EQ(c.bMine ? 1u : 0u, chargesOn<SuperMine>(*role).size());
      EXPECT_EQ(c.bMine ? 0u : 1u, chargesOn<SuperMissile>(*role).size());
      EXPECT_EQ(used + 1, controller(*role)->waveStats.missilesUsed) << "a mine counts as a missile used";
    }
    if (c.bMine) {
      EXPECT_EQ(ship(server())->position, chargesOn<SuperMine>(server())[0]->position);
    }
    EXPECT_TRUE(worldsIdentical());
    releaseMissile();
  }
}

TEST_F(SuperWeaponTest, AMissileHeadsForTheCentreSpeedsUpAndExplodesOnTheFirstTickInsideTheZone) {
  joinAlive();
  buildEnemies();
  const std::int32_t uid = buildCharge<SuperMissile>(Vector3f(0.0f, -200.0f, 0.0f));
  auto* missile = dynamic_cast<SuperMissile*>(server().findObjectOrNull(uid));
  ASSERT_NE(nullptr, missile);
  EXPECT_FLOAT_EQ(QUARTER_TURN, missile->direction);
  EXPECT_FLOAT_EQ(QUARTER_TURN, missile->rotation.z);
  EXPECT_NEAR(0.0f, missile->directionVector.x, 1e-6f);
  EXPECT_FLOAT_EQ(1.0f, missile->directionVector.y);
  Vector3f before = missile->position;
  int ticks = 0;
  while (hitsOn(server()).empty()) {
    ASSERT_LT(ticks, 300);
    ASSERT_GE(before.length(), 64.0f) << "still outside the zone before the exploding tick";
    frame();
    ++ticks;
    if (!hitsOn(server()).empty()) break;
    before = missile->position;
    EXPECT_NEAR(25.0 + 150.0 * ticks * reptest::FRAME, missile->flightSpeed, 1e-3);
    EXPECT_NEAR(0.0f, missile->position.x, 1e-4f) << "straight up";
  }
  EXPECT_LT(hitsOn(server())[0].position.length(), 64.0f) << "the explosion lies inside the zone";
  EXPECT_NEAR(0.0f, hitsOn(server())[0].position.x, 1e-4f);
  frames(3);
  EXPECT_EQ(2u, hitsOn(client(0)).size());
  EXPECT_TRUE(chargesOn<SuperMissile>(server()).empty());
  EXPECT_TRUE(chargesOn<SuperMissile>(client(0)).empty());

  // Launched inside the zone, it explodes on its first tick.
  DamageProbe::hits.clear();
  buildCharge<SuperMissile>(Vector3f(30.0f, -40.0f, 0.0f));
  frame();
  EXPECT_EQ(2u, hitsOn(server()).size());
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(SuperWeaponTest, AMissileThatALongFrameCarriesAcrossTheZoneStillExplodes) {
  joinAlive();
  buildEnemies();
  const std::int32_t uid = buildCharge<SuperMissile>(Vector3f(0.0f, -200.0f, 0.0f));
  onServer([&] {
    auto* missile = dynamic_cast<SuperMissile*>(server().findObjectOrNull(uid));
    ASSERT_NE(nullptr, missile);
    missile->flightSpeed = 1000.0f;
    // The first frame after a pause: from 200 below the centre to over 300 above it.
    missile->tick(100.0, 0.5);
    EXPECT_GT(missile->position.y, 300.0f);
    EXPECT_TRUE(missile->bDeleted);
  });
  EXPECT_EQ(2u, hitsOn(server()).size());
  frames(3);
  EXPECT_EQ(2u, hitsOn(client(0)).size());
  EXPECT_TRUE(chargesOn<SuperMissile>(client(0)).empty());
  // A step that passes beside the zone is no explosion.
  EXPECT_FALSE(
      SuperMissile::segmentPassesNearOrigin(Vector3f(64.0f, -300.0f, 0.0f), Vector3f(64.0f, 300.0f, 0.0f), 64.0f));
  EXPECT_TRUE(
      SuperMissile::segmentPassesNearOrigin(Vector3f(63.0f, -300.0f, 0.0f), Vector3f(63.0f, 300.0f, 0.0f), 64.0f));
}

TEST_F(SuperWeaponTest, AMineExplodesWhereItLiesWhenItsServerTicksAddUpToOneSecond) {
  joinAlive();
  Client& ann = client(0);
  buildEnemies();
  for (int detail : {1, 0}) {
    SCOPED_TRACE("detail " + std::to_string(detail));
    global->gameConfiguration->detail = detail;
    DamageProbe::hits.clear();
    effects.shockwaveRings.clear();
    effects.bigFlares.clear();
    buildEnemyShots();
    const Vector3f at(-120.0f, -150.0f, 0.0f);
    const int mineSounds = voicesOf(u"superMine");
    const int explosions = voicesOf(u"explosionMissile");
    const std::int32_t uid = buildCharge<SuperMine>(at);
    onServer([&] {
      auto* mine = dynamic_cast<SuperMine*>(server().findObjectOrNull(uid));
      ASSERT_NE(nullptr, mine);
      for (double step : {0.25, 0.5, 0.125}) mine->tick(100.0, step);
      EXPECT_FALSE(mine->bDeleted) << "0.875 s";
      EXPECT_TRUE(hitsOn(server()).empty());
      mine->tick(100.0, 0.125);
      EXPECT_TRUE(mine->bDeleted) << "1.0 s";
    });
    ASSERT_EQ(2u, hitsOn(server()).size());
    frames(3);
    for (NetRole* role : machines()) {
      const auto seen = hitsOn(*role);
      ASSERT_EQ(2u, seen.size());
      for (const auto& hit : seen) {
        EXPECT_EQ(uid, hit.source);
        EXPECT_EQ(at, hit.position);
      }
      EXPECT_EQ(0, enemyShotsOn(*role));
      EXPECT_TRUE(chargesOn<SuperMine>(*role).empty());
    }
    EXPECT_EQ(mineSounds + 1, voicesOf(u"superMine"));
    EXPECT_EQ(explosions + 1, voicesOf(u"explosionMissile"));
    EXPECT_FLOAT_EQ(0.15f, static_cast<float>(worldCamera(ann)->shakeAmplitude));
    EXPECT_TRUE(burstsOn(ann).empty()) << "a mine throws no burst";
    if (detail) {
      ASSERT_EQ(1u, effects.bigFlares.size());
      EXPECT_EQ(&ann, effects.bigFlares[0].role);
      EXPECT_EQ(at, effects.bigFlares[0].position);
      EXPECT_EQ(6.0f, effects.bigFlares[0].radius);
      ASSERT_EQ(1u, effects.shockwaveRings.size());
      EXPECT_EQ(0xff00c0ffu, effects.shockwaveRings[0].colour);
    } else {
      EXPECT_TRUE(effects.bigFlares.empty());
      EXPECT_TRUE(effects.shockwaveRings.empty());
    }
    EXPECT_TRUE(worldsIdentical());
    frames(60);
  }
}

}  // namespace
