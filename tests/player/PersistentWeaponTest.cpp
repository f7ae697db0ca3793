// The weapons that keep their shots alive, the laser, the lightning gun and the plasma gun, with
// their laser beams and chain shots: the tables of each power level, the shots each level builds
// alike on every machine, the laser's strike along its line, the chain shots' cone, reach and
// target, and the chain weapons' start and stop of held fire.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "player/BulletCalls.h"
#include "player/BulletChain.h"
#include "player/BulletChainCalls.h"
#include "player/BulletLaser.h"
#include "player/BulletLightning.h"
#include "player/BulletPlasma.h"
#include "player/PersistentWeaponCalls.h"
#include "player/PlayerObject.h"
#include "player/PlayerObjectCalls.h"
#include "player/WeaponChain.h"
#include "player/WeaponLaser.h"
#include "player/WeaponLightning.h"
#include "player/WeaponPlasma.h"
#include "render/GlintBurst.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/SessionHarness.h"
#include "support/ShotTargets.h"

namespace {

using sessiontest::RecordingEffects;
using sessiontest::RecordingStrip;
using sessiontest::SessionHarness;
using shottest::damagesOn;

constexpr float A0 = 1.5707964f;                       // straight ahead
constexpr float L128 = 1.5953400f, R128 = 1.5462527f;  // pi/2 -+ pi/128
constexpr float L64 = 1.6198838f, R64 = 1.5217090f;    // pi/2 -+ pi/64
constexpr float L32 = 1.6689712f, R32 = 1.4726216f;    // pi/2 -+ pi/32

// ---- the tables ----

TEST(PersistentWeaponTables, TheLaserBeamsOfEachLevel) {
  using Beam = WeaponLaser::Beam;
  const std::vector<Beam> outerB = {
      {2, 20, -10, R64}, {2, -20, -10, L64}, {3, 10, 5, R128}, {3, -10, 5, L128}, {3, 0, 12, A0}};
  std::vector<Beam> outerA = outerB;
  outerA[0].grade = outerA[1].grade = 1;
  std::vector<Beam> outerC = outerB;
  outerC[0].grade = outerC[1].grade = 3;
  const std::vector<std::pair<std::int32_t, std::vector<Beam>>> golden = {
      {-1, {}},
      {0, {{0, 0, 12, A0}}},
      {3, {{3, 0, 12, A0}}},
      {4, {{0, 10, 5, R128}, {0, -10, 5, L128}, {3, 0, 12, A0}}},
      {9, outerA},
      {10, outerB},
      {19, outerB},
      {20, outerC},
      {99, outerC},
  };
  for (const auto& [level, expected] : golden) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::vector<Beam> made = WeaponLaser::beams(level);
    ASSERT_EQ(expected.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(expected[i].grade, made[i].grade) << i;
      EXPECT_EQ(expected[i].x, made[i].x) << i;
      EXPECT_EQ(expected[i].y, made[i].y) << i;
      EXPECT_EQ(expected[i].angle, made[i].angle) << i;
    }
  }
}

TEST(PersistentWeaponTables, TheFourLaserGradesGrowInKindWidthAndDamage) {
  struct Grade {
    const char16_t* className;
    std::int32_t kind;
    float halfWidth;
    std::int32_t damage;
  } grades[] = {
      {u"_7de758ff", 0, 4, 100}, {u"_3ad27911", 1, 6, 200}, {u"_3ad27912", 2, 8, 300}, {u"_3ad27913", 3, 10, 400}};
  for (std::int32_t grade = 0; grade < 4; ++grade) {
    std::unique_ptr<BulletLaser> beam(WeaponLaser::makeBeam(grade));
    EXPECT_EQ(grades[grade].className, beam->getClass()->getName());
    EXPECT_EQ(grades[grade].kind, beam->beamKind);
    EXPECT_EQ(grades[grade].halfWidth, beam->beamHalfWidth);
    EXPECT_EQ(grades[grade].damage, beam->damage);
    EXPECT_EQ(DAMAGE_PELLET, beam->damageType);
    EXPECT_FALSE(beam->bDestroyOnHit);
  }
}

TEST(PersistentWeaponTables, TheLightningBoltsOfEachLevel) {
  using Bolt = WeaponLightning::Bolt;
  const auto pair = [](std::int32_t damage, float width) {
    return std::vector<Bolt>{{10, 10, R32, damage, width}, {-10, 10, L32, damage, width}};
  };
  const std::vector<Bolt> level20 = {{0, 20, A0, 500, 1.0f}, {18, -15, R32, 500, 1.0f}, {-18, -15, L32, 500, 1.0f}};
  const std::vector<std::pair<std::int32_t, std::vector<Bolt>>> golden = {
      {-1, {}},
      {0, {{0, 20, A0, 40, 0.5f}}},
      {5, {{0, 20, A0, 390, 1.0f}}},
      {6, pair(245, 0.6f)},
      {9, pair(425, 0.9f)},
      {10, pair(495, 1.0f)},
      {19, pair(495, 1.0f)},
      {20, level20},
      {50, level20},
  };
  for (const auto& [level, expected] : golden) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::vector<Bolt> made = WeaponLightning::bolts(level);
    ASSERT_EQ(expected.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(expected[i].x, made[i].x) << i;
      EXPECT_EQ(expected[i].y, made[i].y) << i;
      EXPECT_EQ(expected[i].aimAngle, made[i].aimAngle) << i;
      EXPECT_EQ(expected[i].damage, made[i].damage) << i;
      EXPECT_EQ(expected[i].widthFactor, made[i].widthFactor) << i;
    }
  }
}

TEST(PersistentWeaponTables, ThePlasmaBeamOfEachLevel) {
  const std::pair<std::int32_t, float> rows[] = {
      {200, 0.3f},   {400, 0.4f},  {550, 0.5f},   {700, 0.6f},  {800, 0.7f},  {900, 0.75f}, {1000, 0.8f},
      {1100, 0.85f}, {1200, 0.9f}, {1300, 0.95f}, {1400, 1.0f}, {1400, 1.0f}, {1400, 1.0f}, {1400, 1.0f},
      {1400, 1.0f},  {1400, 1.0f}, {1400, 1.0f},  {1400, 1.0f}, {1400, 1.0f}, {1400, 1.0f}, {1600, 1.25f},
  };
  for (std::int32_t level = 0; level <= 20; ++level) {
    const std::optional<WeaponPlasma::Beam> beam = WeaponPlasma::beam(level);
    ASSERT_TRUE(beam.has_value()) << level;
    EXPECT_EQ(rows[level].first, beam->damage) << level;
    EXPECT_EQ(rows[level].second, beam->widthFactor) << level;
  }
  EXPECT_EQ(1600, WeaponPlasma::beam(400)->damage);
  EXPECT_FALSE(WeaponPlasma::beam(-1).has_value());
  EXPECT_EQ(0.39269909f, WeaponPlasma::CONE_ANGLE);
  EXPECT_EQ(0.19634955f, WeaponLightning::CONE_ANGLE);
}

TEST(PersistentWeaponTables, TheLaserSoundRisesFromThreeQuartersToFiveQuarters) {
  const std::pair<std::int32_t, float> factors[] = {{-3, 0.75f}, {0, 0.75f},  {5, 1.0f},
                                                    {10, 1.25f}, {19, 1.25f}, {30, 1.25f}};
  for (const auto& [level, factor] : factors)
    EXPECT_NEAR(factor, 1.0f + WeaponLaser::soundPitch(level), 1e-6f) << level;
}

TEST(PersistentWeaponTables, TheWeaponTableMakesTheThreeWeapons) {
  struct Row {
    std::int32_t type;
    const char16_t* className;
    double autoFireInterval;
    float heatPerShot;
  } rows[] = {{WEAPON_LASER, u"_d14f0981", 0.35, 0.175f},
              {WEAPON_LIGHTNING, u"_5a7f79ce", 0.2, 0.085f},
              {WEAPON_PLASMA, u"_05424628", 0.2, 0.13f}};
  for (const Row& row : rows) {
    std::unique_ptr<Weapon> made(Weapon::createByType(row.type));
    EXPECT_EQ(row.className, made->getClass()->getName());
    EXPECT_EQ(row.type, made->weaponType);
    EXPECT_EQ(row.autoFireInterval, made->autoFireInterval);
    EXPECT_EQ(row.heatPerShot, made->heatPerShot);
    EXPECT_EQ(0.1, made->rePressInterval);
    EXPECT_EQ(-1, made->powerLevel);
    EXPECT_TRUE(made->firstChild == nullptr) << "no shot before the first power level";
  }
  EXPECT_EQ(u"_38dfc6c1", WeaponChain::staticClass().getName());
}

// ---- in a session ----

class PersistentWeaponTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    shottest::damages.clear();
  }

  Weapon* weapon(NetRole& role) { return ship(role)->weapon.get(); }
  // Joins a player and waits until the server's ship is alive.
  void joinAlive() {
    join(u"Ann");
    ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
    frames(6);
  }
  // The server installs the weapon; every machine has it after a few frames.
  void install(std::int32_t type, std::int32_t level) {
    onServer([&] { ship(server())->installWeapon(type, level); });
    frames(6);
  }
  // The shots the weapon keeps on a machine, in child order.
  template <typename T = BulletPersistent>
  std::vector<T*> shotsOn(NetRole& role) {
    std::vector<T*> found;
    for (ChildIterator it(weapon(role), 0); !it.bDone; it.next())
      if (auto* shot = dynamic_cast<T*>(static_cast<XafBase*>(it.current))) found.push_back(shot);
    return found;
  }
  static std::vector<std::int32_t> uidsOf(const std::vector<BulletPersistent*>& shots) {
    std::vector<std::int32_t> uids;
    for (const BulletPersistent* shot : shots) uids.push_back(shot->objectUID);
    return uids;
  }
  // A target with a circle of the radius at the position on every machine; its circle's UID.
  std::int32_t target(Vector3f where, float radius) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      CollisionCircle* circle = shottest::makeTarget(role, where, radius, true);
      if (role.isServerRole()) *uid = circle->objectUID;
    });
    return *uid;
  }
  // How many calls of the class the server has queued for the clients since the last network tick.
  std::int32_t queued(const RuntimeClass& rpc) { return server().rpcCountsThisTick.at(rpc.index); }
  std::int32_t queuedInAll() {
    std::int32_t all = 0;
    for (std::int32_t count : server().rpcCountsThisTick) all += count;
    return all;
  }
  // The voices a machine's shots started and stopped.
  std::vector<RecordingEffects::Voice> voicesOn(const NetRole& role) {
    std::vector<RecordingEffects::Voice> found;
    for (const RecordingEffects::Voice& voice : effects.voices)
      if (voice.role == &role) found.push_back(voice);
    return found;
  }
};

// Each weapon builds its level's shots as the weapon's children on every machine, with the same
// UIDs; setting a level again, the same one included, deletes them all and builds new ones.
TEST_F(PersistentWeaponTest, EachLevelBuildsTheSameShotsEverywhereAndEveryLevelCallRebuildsThem) {
  joinAlive();
  struct Case {
    std::int32_t type;
    std::int32_t level;
    std::vector<std::u16string> classes;
  } cases[] = {
      {WEAPON_LASER, 8, {u"_7de758ff", u"_7de758ff", u"_3ad27913", u"_3ad27913", u"_3ad27913"}},
      {WEAPON_LASER, 2, {u"_3ad27912"}},
      {WEAPON_LIGHTNING, 7, {u"_318f584c", u"_318f584c"}},
      {WEAPON_LIGHTNING, 20, {u"_318f584c", u"_318f584c", u"_318f584c"}},
      {WEAPON_PLASMA, 12, {u"_44e48566"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.level));
    install(c.type, c.level);
    std::vector<std::int32_t> previous;
    for (int round = 0; round < 2; ++round) {
      if (round == 1) {
        onServer([&] { weapon(server())->setPowerLevel(c.level); });
        frames(6);
      }
      const std::vector<std::int32_t> uids = uidsOf(shotsOn(server()));
      ASSERT_EQ(c.classes.size(), uids.size());
      for (NetRole* role : machines()) {
        SCOPED_TRACE(role->isServerRole() ? "server" : "client");
        const std::vector<BulletPersistent*> shots = shotsOn(*role);
        EXPECT_EQ(uids, uidsOf(shots));
        for (std::size_t i = 0; i < shots.size(); ++i) {
          EXPECT_EQ(c.classes[i], shots[i]->getClass()->getName());
          EXPECT_EQ(player(*role, 0), shots[i]->owner.get()) << "the shot's owner is the player";
        }
        for (std::int32_t old : previous) EXPECT_EQ(nullptr, role->findObjectOrNull(old)) << "old shot " << old;
      }
      for (std::int32_t uid : uids)
        for (std::int32_t old : previous) EXPECT_GT(uid, old) << "new UIDs";
      previous = uids;
    }
    // The shots stand where the level's table puts them.
    if (c.type == WEAPON_LASER) {
      const std::vector<WeaponLaser::Beam> rows = WeaponLaser::beams(c.level);
      const std::vector<BulletLaser*> beams = shotsOn<BulletLaser>(client(0));
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Vector3f(rows[i].x, rows[i].y, 0.0f), beams[i]->position);
        EXPECT_EQ(rows[i].angle, beams[i]->direction);
      }
    } else {
      for (BulletChain* chain : shotsOn<BulletChain>(client(0))) EXPECT_FALSE(chain->bActive) << "built inactive";
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(PersistentWeaponTest, ALaserStrikesTheNearestEnemyOnItsLineAndShowsItsFlashOnTheClients) {
  joinAlive();
  install(WEAPON_LASER, 0);
  const float height = static_cast<float>(BulletPersistent::getDisplayHeight());
  BulletLaser* beam = shotsOn<BulletLaser>(server()).at(0);
  const Vector3f origin = beam->getWorldOrigin(*ship(server()));

  // Nothing on the line: a flash of the full display height, no damage.
  onServer([&] { weapon(server())->fire(); });
  frames(6);
  ASSERT_EQ(1u, effects.laserFlashes.size());
  const RecordingEffects::LaserFlash& miss = effects.laserFlashes[0];
  EXPECT_EQ(&client(0), miss.role) << "the server shows no flash";
  EXPECT_EQ(height, miss.length);
  EXPECT_EQ(A0, miss.angle);
  EXPECT_EQ(0, miss.kind);
  EXPECT_NEAR(origin.x, miss.origin.x, 2.0f);
  EXPECT_NEAR(origin.y, miss.origin.y, 2.0f);
  EXPECT_TRUE(shottest::damages.empty());
  EXPECT_EQ(1, voicesOf(u"laserWeaponSound")) << "the client plays the fire sound";

  // Two enemies on the line, the farther one first in the list, and one beside it: the nearer is hit.
  const std::int32_t far = target(origin + Vector3f(0.0f, 200.0f, 0.0f), 10.0f);
  const std::int32_t near = target(origin + Vector3f(0.0f, 100.0f, 0.0f), 10.0f);
  target(origin + Vector3f(60.0f, 50.0f, 0.0f), 10.0f);
  frames(3);
  onServer([&] { weapon(server())->fire(); });
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const std::vector<shottest::Damage> seen = damagesOn(*role);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(near, seen[0].circle);
    EXPECT_NE(far, seen[0].circle);
    EXPECT_EQ(100, seen[0].damage);
    EXPECT_EQ(DAMAGE_PELLET, seen[0].bits);
  }
  ASSERT_EQ(2u, effects.laserFlashes.size());
  EXPECT_GT(effects.laserFlashes[1].length, 80.0f);
  EXPECT_LT(effects.laserFlashes[1].length, 100.0f) << "the flash ends at the nearer enemy";
  EXPECT_EQ(-8.0f, ship(client(0))->recoilAmount);
  EXPECT_TRUE(worldsIdentical());
}

// A held chain weapon on the server, tick by tick: one start call, a strike by every chain shot
// and a recoil for each shot paid for, one stop call on release; overheated, nothing at all.
TEST_F(PersistentWeaponTest, AHeldChainWeaponStartsStrikesAndRecoilsPerShotAndStopsOnRelease) {
  joinAlive();
  install(WEAPON_LIGHTNING, 6);  // two bolts
  ASSERT_EQ(2u, shotsOn(server()).size());
  struct Tick {
    bool bHeld;
    std::int32_t starts, strikes, recoils, stops;
  };
  // autoFireInterval 0.2 s in ticks of 0.1 s: a shot on the press, then on every second tick.
  const Tick held[] = {
      {true, 1, 2, 1, 0}, {true, 0, 0, 0, 0}, {true, 0, 2, 1, 0},  {true, 0, 0, 0, 0},
      {true, 0, 2, 1, 0}, {true, 0, 0, 0, 0}, {true, 0, 2, 1, 0},  {true, 0, 0, 0, 0},
      {true, 0, 2, 1, 0}, {true, 0, 0, 0, 0}, {false, 0, 0, 0, 1}, {false, 0, 0, 0, 0},
  };
  onServer([&] {
    Weapon* own = weapon(server());
    PlayerInfo* record = player(server(), 0);
    double time = 100.0;
    for (const Tick& tick : held) {
      SCOPED_TRACE("at " + std::to_string(time));
      record->controls.bFire = tick.bHeld;
      const std::int32_t starts = queued(WeaponChainFireStartRpc::staticClass());
      const std::int32_t stops = queued(WeaponChainFireStopRpc::staticClass());
      const std::int32_t recoils = queued(PlayerObjectRecoilRpc::staticClass());
      const std::int32_t fired = GC->waveStats.shotsFired;
      own->tick(time, 0.1);
      EXPECT_EQ(tick.starts, queued(WeaponChainFireStartRpc::staticClass()) - starts);
      EXPECT_EQ(tick.stops, queued(WeaponChainFireStopRpc::staticClass()) - stops);
      EXPECT_EQ(tick.recoils, queued(PlayerObjectRecoilRpc::staticClass()) - recoils);
      EXPECT_EQ(tick.strikes, GC->waveStats.shotsFired - fired);
      time += 0.1;
    }
    // Overheated: the press is refused whole, and no call of any kind leaves the server.
    ship(server())->bOverheated = true;
    record->controls.bFire = true;
    const std::int32_t before = queuedInAll();
    const std::int32_t fired = GC->waveStats.shotsFired;
    own->tick(time, 0.1);
    own->tick(time + 0.1, 0.1);
    EXPECT_EQ(before, queuedInAll());
    EXPECT_EQ(fired, GC->waveStats.shotsFired);
    EXPECT_FALSE(own->bFiring);
    ship(server())->bOverheated = false;
    record->controls.bFire = false;
  });
  frames(6);
  for (NetRole* role : machines())
    for (BulletChain* chain : shotsOn<BulletChain>(*role)) EXPECT_FALSE(chain->bActive);
  EXPECT_TRUE(worldsIdentical());
}

// The client's chain shots switch with the server's calls, at the same point of the stream,
// whatever the client's own record says of its button.
TEST_F(PersistentWeaponTest, ChainShotsFollowTheServersFireWhateverTheClientsButton) {
  joinAlive();
  install(WEAPON_PLASMA, 3);
  PlayerInfo* own = player(client(0), 0);
  auto activeOn = [&](NetRole& role) { return shotsOn<BulletChain>(role).at(0)->bActive; };

  own->controls.bFire = true;
  frames(10);
  EXPECT_FALSE(activeOn(server()));
  EXPECT_FALSE(activeOn(client(0)));

  constexpr int KEY_FIRE = 57;  // player 1's fire key, held on the owning client
  input->keys[KEY_FIRE] = 0x80;
  own->controls.bFire = false;
  ASSERT_TRUE(runUntil([&] { return activeOn(client(0)); }));
  EXPECT_TRUE(activeOn(server()));
  frames(10);
  EXPECT_TRUE(activeOn(client(0)));

  input->keys[KEY_FIRE] = 0;
  own->controls.bFire = true;
  ASSERT_TRUE(runUntil([&] { return !activeOn(client(0)); }));
  EXPECT_FALSE(activeOn(server()));
  EXPECT_TRUE(worldsIdentical()) << "active on the same ticks everywhere";

  // The client's loop: the miss sound at the width's pitch on the start, a quarter-second fade on
  // the stop. The server's copy makes no sound.
  const std::vector<RecordingEffects::Voice> voices = voicesOn(client(0));
  ASSERT_EQ(2u, voices.size());
  EXPECT_TRUE(voices[0].bPlay);
  EXPECT_EQ(soundOf(u"plasmaMiss"), voices[0].sound);
  EXPECT_NEAR(0.6f * 0.3f - 0.15f, voices[0].pitch, 1e-6f);
  EXPECT_EQ(0.0, voices[0].fade);
  EXPECT_FALSE(voices[1].bPlay);
  EXPECT_EQ(0.25, voices[1].fade);
  EXPECT_TRUE(voicesOn(server()).empty());
}

TEST_F(PersistentWeaponTest, AChainLocksTheNearestEnemyInItsConeAndReachAndLetsGoOnRelease) {
  joinAlive();
  install(WEAPON_LIGHTNING, 0);  // one bolt at (0, 20), damage 40
  BulletChain* bolt = shotsOn<BulletChain>(server()).at(0);
  BulletChain* clientBolt = shotsOn<BulletChain>(client(0)).at(0);
  const Vector3f origin = bolt->getWorldOrigin(*ship(server()));
  const float reach = static_cast<float>(BulletPersistent::getDisplayHeight() / 2) - origin.y;
  auto targetOn = [](const BulletChain* chain) { return chain->target.get() ? chain->target.get()->objectUID : 0; };

  // Straight ahead but with its edge beyond the top of the view, and near but outside the cone.
  target(origin + Vector3f(0.0f, reach + 15.0f, 0.0f), 10.0f);
  target(origin + Vector3f(40.0f, 30.0f, 0.0f), 10.0f);
  frames(3);
  onServer([&] {
    weapon(server())->onFireStart();
    bolt->strike();
  });
  frames(6);
  EXPECT_EQ(0, targetOn(bolt));
  EXPECT_EQ(0, targetOn(clientBolt));
  EXPECT_TRUE(clientBolt->bActive);
  EXPECT_TRUE(shottest::damages.empty());
  auto* strip = dynamic_cast<RecordingStrip*>(clientBolt->bolt);
  ASSERT_NE(nullptr, strip);
  EXPECT_FALSE(strip->bLocked);
  EXPECT_EQ(static_cast<float>(BulletPersistent::getDisplayHeight()), strip->length) << "straight across the view";
  EXPECT_FALSE(clientBolt->bolt->bHidden);

  // Within reach: locked and hit at its edge with the hit call's own copy, on every machine.
  const std::int32_t inReach = target(origin + Vector3f(0.0f, 150.0f, 0.0f), 10.0f);
  frames(3);
  onServer([&] {
    const std::int32_t hits = queued(BulletChainHitRpc::staticClass());
    const std::int32_t plainHits = queued(BulletHitRpc::staticClass());
    const std::int32_t targets = queued(BulletChainSetTargetRpc::staticClass());
    bolt->strike();
    EXPECT_EQ(1, queued(BulletChainHitRpc::staticClass()) - hits);
    EXPECT_EQ(0, queued(BulletHitRpc::staticClass()) - plainHits);
    EXPECT_EQ(1, queued(BulletChainSetTargetRpc::staticClass()) - targets);
    bolt->strike();
    EXPECT_EQ(1, queued(BulletChainSetTargetRpc::staticClass()) - targets) << "the same target is not sent again";
  });
  frames(6);
  EXPECT_EQ(inReach, targetOn(bolt));
  EXPECT_EQ(inReach, targetOn(clientBolt));
  for (NetRole* role : machines()) {
    const std::vector<shottest::Damage> seen = damagesOn(*role);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(inReach, seen[0].circle);
    EXPECT_EQ(40, seen[0].damage);
    EXPECT_EQ(DAMAGE_LIGHTNING, seen[0].bits);
    EXPECT_NEAR(origin.y + 140.0f, seen[0].position.y, 0.5f) << "at the circle's edge";
  }
  int glints = 0;
  for (BasicLink* link = controller(client(0))->effectLayer->firstChild; link; link = link->next)
    glints += dynamic_cast<GlintBurst*>(static_cast<XafBase*>(link)) != nullptr;
  EXPECT_EQ(2, glints) << "a glint burst per hit on the client";
  EXPECT_TRUE(strip->bLocked);
  EXPECT_NEAR(140.0f, strip->length, 2.0f);
  EXPECT_FALSE(clientBolt->endFlare->bHidden);
  std::vector<RecordingEffects::Voice> voices = voicesOn(client(0));
  ASSERT_EQ(2u, voices.size());
  EXPECT_EQ(soundOf(u"lightningMiss"), voices[0].sound);
  EXPECT_EQ(soundOf(u"lightningHit"), voices[1].sound);
  EXPECT_NEAR(0.0f, voices[1].pitch, 1e-6f) << "width 0.5";

  // Release: the target goes at once everywhere, the loop fades out, the strip is hidden.
  onServer([&] { weapon(server())->onFireStop(); });
  EXPECT_EQ(0, targetOn(bolt));
  frames(6);
  EXPECT_EQ(0, targetOn(clientBolt));
  EXPECT_FALSE(clientBolt->bActive);
  voices = voicesOn(client(0));
  ASSERT_EQ(3u, voices.size());
  EXPECT_FALSE(voices[2].bPlay);
  EXPECT_EQ(0.25, voices[2].fade);
  EXPECT_TRUE(clientBolt->bolt->bHidden);
  EXPECT_TRUE(clientBolt->endFlare->bHidden);
  EXPECT_TRUE(worldsIdentical());
}

// A locked target that dies leaves the hit loop playing; the next client frame goes back to the
// miss loop and the straight strip.
TEST_F(PersistentWeaponTest, ATargetThatGoesWhileLockedTurnsTheChainBackToItsMissLoop) {
  joinAlive();
  install(WEAPON_PLASMA, 0);
  BulletChain* beam = shotsOn<BulletChain>(server()).at(0);
  const Vector3f origin = beam->getWorldOrigin(*ship(server()));
  const std::int32_t uid = target(origin + Vector3f(0.0f, 100.0f, 0.0f), 10.0f);
  frames(3);
  onServer([&] {
    weapon(server())->onFireStart();
    beam->strike();
  });
  frames(6);
  BulletChain* clientBeam = shotsOn<BulletChain>(client(0)).at(0);
  ASSERT_NE(nullptr, clientBeam->target.get());
  shared([uid](NetRole& role) { static_cast<CollisionCircle*>(role.findObjectOrNull(uid))->getOwner()->netDelete(); });
  frames(3);
  EXPECT_EQ(nullptr, clientBeam->target.get());
  const std::vector<RecordingEffects::Voice> voices = voicesOn(client(0));
  ASSERT_EQ(3u, voices.size());
  EXPECT_EQ(soundOf(u"plasmaHit"), voices[1].sound);
  EXPECT_EQ(soundOf(u"plasmaMiss"), voices[2].sound);
  EXPECT_FALSE(dynamic_cast<RecordingStrip*>(clientBeam->bolt)->bLocked);
}

}  // namespace
