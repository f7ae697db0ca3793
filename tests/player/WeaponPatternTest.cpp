// The fork, the gatling and the neutron gun in a session: the shots each fire body builds on every
// machine (golden tables over the levels and, for the fork and the gatling, the four-fire cycle of
// their replicated counter), held fire on the server's record with a client joining mid-fire, the
// recoil, and the sounds and the gatling's muzzle flare that only clients make.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ChildIterator.h"
#include "player/BulletFork.h"
#include "player/BulletForkB.h"
#include "player/BulletGatling.h"
#include "player/BulletGatlingA.h"
#include "player/BulletGatlingB.h"
#include "player/BulletNeutron.h"
#include "player/BulletNeutronA.h"
#include "player/BulletNeutronB.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "player/WeaponFork.h"
#include "player/WeaponGatling.h"
#include "player/WeaponNeutron.h"
#include "render/Flare.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

constexpr float UP = 1.5707964f;  // pi/2 as stored

// A shot's class by name, most derived first.
std::string kindOf(XafBase* shot) {
  if (dynamic_cast<BulletForkB*>(shot)) return "forkB";
  if (dynamic_cast<BulletFork*>(shot)) return "fork";
  if (dynamic_cast<BulletGatlingB*>(shot)) return "gatlingB";
  if (dynamic_cast<BulletGatlingA*>(shot)) return "gatlingA";
  if (dynamic_cast<BulletGatling*>(shot)) return "gatling";
  if (dynamic_cast<BulletNeutronB*>(shot)) return "neutronB";
  if (dynamic_cast<BulletNeutronA*>(shot)) return "neutronA";
  if (dynamic_cast<BulletNeutron*>(shot)) return "neutron";
  return "other";
}

// A shot as the golden tables give it: class, offset from the fire position, heading.
struct Shot {
  std::string kind;
  float dx;
  float dy;
  float angle;
};

// What one fire body did on one machine.
struct Fire {
  std::vector<Shot> shots;
  std::vector<std::int32_t> uids;
  std::vector<float> raySpeeds;    // the gatling's rays
  std::int32_t counterAfter = -1;  // the fork's and the gatling's shotCounter
  float recoilAmount = 0.0f;
  float recoilDecayRate = 0.0f;
  struct Flash {
    std::uint32_t colour;
    float size;
    double rate;
    Vector3f position;
  };
  std::vector<Flash> flares;  // new in the weapon effect layer
};

class WeaponPatternTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    // The gatling's rays fly at 1000 units a second; the clients' copies trail the server's by up to
    // a tick.
    float16Tolerance = 1100.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = 384.0f * static_cast<float>(reptest::NET_TICK) + 1.0f;
  }

  static std::int32_t* counterOf(Weapon* weapon) {
    if (auto* fork = dynamic_cast<WeaponFork*>(weapon)) return &fork->shotCounter;
    if (auto* gatling = dynamic_cast<WeaponGatling*>(weapon)) return &gatling->shotCounter;
    return nullptr;
  }
  // Ann joins and her weapon of the type is installed on every machine.
  void joinWith(std::int32_t type, std::int32_t level) {
    join(u"Ann");
    ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
    onServer([&] { ship(server())->installWeapon(type, level); });
    frames(6);
  }
  // One fire body at the level and count at a fixed point, run on every machine with the weapon's
  // fields set alike: what each machine did, the server first.
  std::vector<Fire> fireEverywhere(std::int32_t level, std::int32_t counter) {
    auto fires = std::make_shared<std::vector<Fire>>();
    const Vector3f at(100.0f, -50.0f, 0.0f);
    shared([=, this](NetRole& role) {
      PlayerObject* own = ship(role);
      Weapon* weapon = own->weapon.get();
      weapon->powerLevel = level;
      if (std::int32_t* shotCounter = counterOf(weapon)) *shotCounter = counter;
      own->recoilFraction = 0.0f;
      own->recoilAmount = 0.0f;
      own->recoilDecayRate = 0.0f;
      const std::int32_t firstUID = role.nextObjectUID;
      std::vector<BasicLink*> flaresBefore;
      for (ChildIterator it(GC->weaponEffectLayer, 0); !it.bDone; it.next()) flaresBefore.push_back(it.current);
      weapon->local_fire(at);
      Fire fire;
      for (ChildIterator it(GC->playerShotLayer, 0); !it.bDone; it.next()) {
        auto* shot = dynamic_cast<GameObject*>(static_cast<XafBase*>(it.current));
        if (!shot || shot->objectUID < firstUID) continue;
        fire.shots.push_back({kindOf(shot), shot->position.x - at.x, shot->position.y - at.y, shot->direction});
        fire.uids.push_back(shot->objectUID);
        if (auto* ray = dynamic_cast<BulletRay*>(shot)) fire.raySpeeds.push_back(ray->speed);
      }
      if (std::int32_t* shotCounter = counterOf(weapon)) fire.counterAfter = *shotCounter;
      fire.recoilAmount = own->recoilAmount;
      fire.recoilDecayRate = own->recoilDecayRate;
      for (ChildIterator it(GC->weaponEffectLayer, 0); !it.bDone; it.next()) {
        auto* flare = dynamic_cast<Flare*>(static_cast<XafBase*>(it.current));
        if (flare && std::find(flaresBefore.begin(), flaresBefore.end(), it.current) == flaresBefore.end())
          fire.flares.push_back({flare->color.argb, flare->size, flare->rate, flare->position});
      }
      fires->push_back(fire);
    });
    frames(3);
    return *fires;
  }
  // Every machine made the golden shots, with the same consecutive UIDs in table order.
  void expectGolden(const std::vector<Fire>& fires, const std::vector<Shot>& golden) {
    ASSERT_EQ(2u, fires.size()) << "the body ran on the server and the client";
    for (const Fire& fire : fires) {
      ASSERT_EQ(golden.size(), fire.shots.size());
      for (std::size_t i = 0; i < golden.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        EXPECT_EQ(golden[i].kind, fire.shots[i].kind);
        EXPECT_EQ(golden[i].dx, fire.shots[i].dx);
        EXPECT_EQ(golden[i].dy, fire.shots[i].dy);
        EXPECT_EQ(golden[i].angle, fire.shots[i].angle);
        EXPECT_EQ(fire.uids.front() + static_cast<std::int32_t>(i), fire.uids[i]) << "consecutive, in order";
      }
      EXPECT_EQ(fires.front().uids, fire.uids) << "the same UIDs on every machine";
    }
  }
};

const std::int32_t GOLDEN_LEVELS[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 99};

// ---- fork ----

// The stored headings of a fork pair of width factor k at the count c mod 4: the +dx shot's, then
// the -dx shot's. The rest angle is held as a float before the cycle's turn is applied, so the
// "parallel" pairs of c mod 4 = 0 are a float step off pi/2 on one side for k = 1, 2 and 4.
const std::map<int, std::array<std::pair<float, float>, 4>> FORK_PAIR_ANGLES = {
    {1,
     {{{1.57079637f, 1.57079625f},
       {1.52170897f, 1.61988366f},
       {1.47262156f, 1.66897106f},
       {1.52170897f, 1.61988366f}}}},
    {2,
     {{{1.57079637f, 1.57079625f},
       {1.47262156f, 1.66897106f},
       {1.37444675f, 1.76714587f},
       {1.47262156f, 1.66897106f}}}},
    {4,
     {{{1.57079625f, 1.57079637f},
       {1.37444675f, 1.76714587f},
       {1.17809725f, 1.96349537f},
       {1.37444675f, 1.76714587f}}}},
    {6,
     {{{1.57079637f, 1.57079637f},
       {1.27627206f, 1.86532068f},
       {0.981747746f, 2.15984488f},
       {1.27627206f, 1.86532068f}}}},
};
// Level 0's single shot sweeps: pi/2 - pi/64, pi/2, pi/2 + pi/64, pi/2.
const float FORK_SWEEP[4] = {1.52170897f, UP, 1.61988366f, UP};

std::vector<Shot> forkGolden(std::int32_t level, std::int32_t counter) {
  struct Pair {
    const char* kind;
    float dx, dy;
    int k;
  };
  struct Row {
    const char* centre;  // null for none
    std::vector<Pair> pairs;
  };
  const Row rows[] = {
      {nullptr, {}},
      {nullptr, {{"fork", 7, 0, 1}}},
      {"fork", {{"fork", 10, -5, 1}}},
      {"fork", {{"fork", 10, -5, 2}}},
      {"forkB", {{"fork", 10, -5, 2}}},
      {"fork", {{"fork", 10, -5, 2}, {"fork", 20, -10, 4}}},
      {"forkB", {{"fork", 10, -5, 2}, {"fork", 20, -10, 4}}},
      {"fork", {{"forkB", 10, -5, 2}, {"fork", 20, -10, 4}}},
      {"forkB", {{"forkB", 10, -5, 2}, {"fork", 20, -10, 4}}},
      {"fork", {{"forkB", 10, -5, 2}, {"forkB", 20, -10, 4}}},
      {"forkB", {{"forkB", 10, -5, 2}, {"forkB", 20, -10, 4}}},
  };
  if (level < 0) return {};
  if (level == 0) return {{"fork", 0, 0, FORK_SWEEP[counter % 4]}};
  Row row = rows[level < 10 ? level : 10];
  if (level >= 20) row.pairs.push_back({"fork", 30, -15, 6});
  std::vector<Shot> shots;
  if (row.centre) shots.push_back({row.centre, 0, 0, UP});
  for (const Pair& pair : row.pairs) {
    const auto [right, left] = FORK_PAIR_ANGLES.at(pair.k)[counter % 4];
    shots.push_back({pair.kind, pair.dx, pair.dy, right});
    shots.push_back({pair.kind, -pair.dx, pair.dy, left});
  }
  return shots;
}

TEST_F(WeaponPatternTest, TheForkFanOpensAndClosesOverFourFiresOnEveryMachine) {
  joinWith(WEAPON_FORK, 0);
  for (std::int32_t level : GOLDEN_LEVELS) {
    for (std::int32_t counter = 0; counter < 6; ++counter) {
      SCOPED_TRACE("level " + std::to_string(level) + ", count " + std::to_string(counter));
      const std::vector<Fire> fires = fireEverywhere(level, counter);
      expectGolden(fires, forkGolden(level, counter));
      for (const Fire& fire : fires) EXPECT_EQ(counter + 1, fire.counterAfter) << "every fire counts, level -1 too";
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

// ---- gatling ----

std::vector<Shot> gatlingGolden(std::int32_t level, std::int32_t counter) {
  // The barrels by count: even counts close, odd ones open; the centre steps -2, 0, +2, 0.
  const bool bOdd = counter % 2 == 1;
  const float single = bOdd ? 10 : -10, inner = bOdd ? 12 : 8, outer = bOdd ? 20 : 16;
  const float centre[4] = {-2, 0, 2, 0};
  auto at = [&](const char* kind, char barrel) -> Shot {
    switch (barrel) {
      case 'l':
        return {kind, -inner, 10, UP};
      case 'r':
        return {kind, inner, 10, UP};
      case 'L':
        return {kind, -outer, -15, UP};
      case 'R':
        return {kind, outer, -15, UP};
      default:
        return {kind, centre[counter % 4], 10, UP};
    }
  };
  // The classes of the inner left, inner right, outer left and outer right barrels, levels 3 to 9
  // and 10.
  const std::vector<std::array<const char*, 4>> four = {
      {"gatling", "gatling", "gatling", "gatling"},     {"gatlingA", "gatling", "gatling", "gatling"},
      {"gatlingA", "gatlingA", "gatling", "gatling"},   {"gatlingA", "gatlingA", "gatlingA", "gatling"},
      {"gatlingA", "gatlingA", "gatlingA", "gatlingA"}, {"gatlingB", "gatlingA", "gatlingA", "gatlingA"},
      {"gatlingB", "gatlingB", "gatlingA", "gatlingA"}, {"gatlingB", "gatlingB", "gatlingB", "gatlingB"},
  };
  if (level < 0) return {};
  if (level == 0) return {{"gatling", single, 10, UP}};
  if (level == 1) return {at("gatling", 'l'), at("gatling", 'r')};
  if (level == 2) return {at("gatling", 'c'), at("gatling", 'l'), at("gatling", 'r')};
  const auto& kinds = four[level < 10 ? level - 3 : 7];
  std::vector<Shot> shots = {at(kinds[0], 'l'), at(kinds[1], 'r'), at(kinds[2], 'L'), at(kinds[3], 'R')};
  if (level >= 20) shots.push_back(at("gatlingB", 'c'));
  return shots;
}

TEST_F(WeaponPatternTest, TheGatlingBarrelsAlternateOnEveryMachine) {
  joinWith(WEAPON_GATLING, 0);
  for (std::int32_t level : GOLDEN_LEVELS) {
    for (std::int32_t counter = 0; counter < 6; ++counter) {
      SCOPED_TRACE("level " + std::to_string(level) + ", count " + std::to_string(counter));
      const std::vector<Fire> fires = fireEverywhere(level, counter);
      expectGolden(fires, gatlingGolden(level, counter));
      for (const Fire& fire : fires) {
        EXPECT_EQ(counter + 1, fire.counterAfter);
        for (float speed : fire.raySpeeds) EXPECT_EQ(WeaponGatling::RAY_SPEED, speed);
      }
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

// ---- neutron ----

TEST_F(WeaponPatternTest, TheNeutronVolleysAreTheGoldenTableOnEveryMachine) {
  const std::vector<Shot> band10 = {{"neutronB", 0, 5, UP},
                                    {"neutronB", 14, -5, UP},
                                    {"neutronB", -14, -5, UP},
                                    {"neutronA", 24, -10, UP},
                                    {"neutronA", -24, -10, UP}};
  const std::vector<Shot> band20 = {{"neutronB", 0, 5, UP},
                                    {"neutronB", 14, -5, UP},
                                    {"neutronB", -14, -5, UP},
                                    {"neutronB", 26, -10, UP},
                                    {"neutronB", -26, -10, UP}};
  const std::map<std::int32_t, std::vector<Shot>> golden = {
      {-1, {}},
      {0, {{"neutron", 0, 0, UP}}},
      {1, {{"neutronA", 0, 0, UP}}},
      {2, {{"neutron", 10, -5, UP}, {"neutron", -10, -5, UP}}},
      {3, {{"neutronA", 0, 0, UP}, {"neutron", 14, -5, UP}, {"neutron", -14, -5, UP}}},
      {4, {{"neutron", 0, 0, UP}, {"neutronA", 14, -5, UP}, {"neutronA", -14, -5, UP}}},
      {5, {{"neutronA", 0, 0, UP}, {"neutronA", 14, -5, UP}, {"neutronA", -14, -5, UP}}},
      {6, {{"neutronB", 0, 0, UP}, {"neutronA", 14, -5, UP}, {"neutronA", -14, -5, UP}}},
      {7, {{"neutronA", 0, 0, UP}, {"neutronB", 14, -5, UP}, {"neutronB", -14, -5, UP}}},
      {8,
       {{"neutronB", 0, 5, UP},
        {"neutronA", 14, -5, UP},
        {"neutronA", -14, -5, UP},
        {"neutron", 24, -10, UP},
        {"neutron", -24, -10, UP}}},
      {9,
       {{"neutronB", 0, 5, UP},
        {"neutronA", 14, -5, UP},
        {"neutronA", -14, -5, UP},
        {"neutronA", 24, -10, UP},
        {"neutronA", -24, -10, UP}}},
      {10, band10},
      {19, band10},
      {20, band20},
      {99, band20},
  };
  joinWith(WEAPON_NEUTRON, 0);
  for (std::int32_t level : GOLDEN_LEVELS) {
    SCOPED_TRACE("level " + std::to_string(level));
    expectGolden(fireEverywhere(level, 0), golden.at(level));
  }
  EXPECT_TRUE(worldsIdentical());
}

// ---- what every fire does besides its shots ----

TEST_F(WeaponPatternTest, EveryFireRecoilsAndOnlyClientsPlayTheSoundAndShowTheFlare) {
  struct Case {
    std::int32_t type;
    const char16_t* sound;
    float recoil;
    bool bFlare;
  };
  const Case cases[] = {
      {WEAPON_FORK, u"forkWeaponSound", -16.0f, false},
      {WEAPON_GATLING, u"gatlingSound", -8.0f, true},
      {WEAPON_NEUTRON, u"greenWeaponSound", -16.0f, false},
  };
  join(u"Ann");
  ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
  join(u"Bob");  // a second client, to see that each makes its own
  for (const Case& each : cases) {
    SCOPED_TRACE(toUtf8(UString(each.sound)));
    onServer([&] { ship(server())->installWeapon(each.type, 0); });
    frames(6);
    for (std::int32_t level : {-1, 3}) {
      SCOPED_TRACE("level " + std::to_string(level));
      const int voices = voicesOf(each.sound);
      const std::vector<Fire> fires = fireEverywhere(level, 0);
      ASSERT_EQ(3u, fires.size());
      EXPECT_EQ(voices + 2, voicesOf(each.sound)) << "each client plays it once, the server never";
      for (const Fire& fire : fires) {
        EXPECT_EQ(each.recoil, fire.recoilAmount);
        EXPECT_EQ(4.0f, fire.recoilDecayRate);
      }
      EXPECT_TRUE(fires[0].flares.empty()) << "the server makes no flare";
      for (std::size_t machine = 1; machine < fires.size(); ++machine) {
        ASSERT_EQ(each.bFlare ? 1u : 0u, fires[machine].flares.size()) << "client " << machine;
        if (each.bFlare) {
          const Fire::Flash& flare = fires[machine].flares[0];
          EXPECT_EQ(0xff0080ffu, flare.colour);
          EXPECT_EQ(2.0f, flare.size);
          EXPECT_EQ(12.0, flare.rate);
          EXPECT_EQ(100.0f, flare.position.x);
          EXPECT_EQ(-50.0f, flare.position.y);
        }
      }
    }
  }
}

TEST(WeaponPatternPitch, TheSoundsRiseWithTheLevel) {
  // The fork and the neutron gun share one mapping (a frequency factor of 0.75 at level 0, 1.0 at 5
  // and 1.25 from 10); the gatling's rises from 0 to 0.5 by level 5.
  const std::tuple<std::int32_t, float, float> cases[] = {
      {-3, -0.25f, 0.0f}, {0, -0.25f, 0.0f}, {1, -0.2f, 0.1f},  {4, -0.05f, 0.4f},
      {5, 0.0f, 0.5f},    {10, 0.25f, 0.5f}, {15, 0.25f, 0.5f}, {99, 0.25f, 0.5f},
  };
  for (const auto& [level, pitch, gatling] : cases) {
    SCOPED_TRACE(level);
    EXPECT_NEAR(pitch, WeaponFork::soundPitch(level), 1e-6f);
    EXPECT_NEAR(pitch, WeaponNeutron::soundPitch(level), 1e-6f);
    EXPECT_NEAR(gatling, WeaponGatling::soundPitch(level), 1e-6f);
  }
}

TEST_F(WeaponPatternTest, TheTableMakesEachWeaponWithItsRow) {
  struct Case {
    std::int32_t type;
    double autoFire;
    float heat;
  };
  for (const Case& each :
       {Case{WEAPON_NEUTRON, 0.35, 0.15f}, Case{WEAPON_GATLING, 0.095, 0.05f}, Case{WEAPON_FORK, 0.3, 0.125f}}) {
    SCOPED_TRACE(each.type);
    std::unique_ptr<Weapon> made(Weapon::createByType(each.type));
    const bool bRightClass = each.type == WEAPON_NEUTRON   ? dynamic_cast<WeaponNeutron*>(made.get()) != nullptr
                             : each.type == WEAPON_GATLING ? dynamic_cast<WeaponGatling*>(made.get()) != nullptr
                                                           : dynamic_cast<WeaponFork*>(made.get()) != nullptr;
    EXPECT_TRUE(bRightClass);
    EXPECT_EQ(each.type, made->weaponType);
    EXPECT_EQ(each.autoFire, made->autoFireInterval);
    EXPECT_EQ(each.heat, made->heatPerShot);
    EXPECT_EQ(0.1, made->rePressInterval);
    EXPECT_EQ(-1, made->powerLevel);
    if (std::int32_t* counter = counterOf(made.get())) {
      EXPECT_EQ(0, *counter);
    }
  }
}

// ---- held fire ----

// Fire held on the server's record, with a second client joining while the weapon fires: every
// machine holds the same shots under the same UIDs, the late client receives the fire counter and
// places the gatling's alternating rays where the server does.
TEST_F(WeaponPatternTest, HeldFireMakesTheSameShotsEverywhereAndALateClientStaysInStep) {
  for (const auto& [type, level] : {std::pair{WEAPON_GATLING, 0}, std::pair{WEAPON_FORK, 1},
                                    std::pair{WEAPON_NEUTRON, 20}, std::pair{WEAPON_GATLING, 20}}) {
    SCOPED_TRACE("type " + std::to_string(type) + ", level " + std::to_string(level));
    restartSession();
    joinWith(type, level);
    // Each machine's shots as first seen: UID -> class and x.
    std::map<NetRole*, std::map<std::int32_t, std::pair<std::string, float>>> seen;
    auto watch = [&](int count) {
      for (int i = 0; i < count; ++i) {
        frame();
        std::vector<NetRole*> roles{&server()};
        for (auto& each : session->clients) roles.push_back(each.get());
        for (NetRole* role : roles) {
          NetRole::CurrentScope scope(role);
          for (ChildIterator it(GC->playerShotLayer, 0); !it.bDone; it.next()) {
            auto* shot = dynamic_cast<GameObject*>(static_cast<XafBase*>(it.current));
            if (shot) seen[role].emplace(shot->objectUID, std::pair{kindOf(shot), shot->position.x});
          }
        }
      }
    };
    constexpr int KEY_FIRE = 57;  // player 1's fire key, held on the owning client
    input->keys[KEY_FIRE] = 0x80;
    watch(40);
    const std::int32_t lastBeforeJoin = seen[&server()].rbegin()->first;
    Client& late = join(u"Bob");
    watch(60);
    input->keys[KEY_FIRE] = 0;
    watch(10);

    const auto& served = seen[&server()];
    ASSERT_GT(served.size(), 10u);
    // A client's shot matches the server's: its class, and for the shots that fly straight up (all
    // but the fork's) the barrel's x, from the fire position at 16-bit float precision.
    auto matches = [&](std::int32_t uid, const std::pair<std::string, float>& mirror) {
      const auto& shot = served.at(uid);
      EXPECT_EQ(shot.first, mirror.first) << uid;
      if (type != WEAPON_FORK) {
        EXPECT_NEAR(shot.second, mirror.second, 0.5f) << uid;
      }
    };
    EXPECT_EQ(served.size(), seen[&client(0)].size()) << "the first client saw every shot";
    for (const auto& [uid, mirror] : seen[&client(0)]) {
      if (served.count(uid)) matches(uid, mirror);
    }
    std::int32_t afterJoin = 0;
    for (const auto& [uid, mirror] : seen[&late]) {
      ASSERT_TRUE(served.count(uid)) << uid;
      matches(uid, mirror);
      if (uid > lastBeforeJoin) ++afterJoin;
    }
    EXPECT_GT(afterJoin, 2) << "the late client saw the shots fired after it joined";
    if (type != WEAPON_NEUTRON) {
      const std::int32_t counter = *counterOf(ship(server())->weapon.get());
      EXPECT_GT(counter, 4);
      EXPECT_EQ(counter, *counterOf(ship(late)->weapon.get()));
      EXPECT_EQ(counter, *counterOf(ship(client(0))->weapon.get()));
    }
    EXPECT_TRUE(worldsIdentical());
  }
}

}  // namespace
