// The weapon base and the default weapon in a session: the server's fire decision (re-press and
// auto-fire timing, the heat of each shot, the edges of held fire), the default weapon's shot pattern
// and sound on every machine, the weapon table and the profile's last power level.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "player/BulletDefault.h"
#include "player/BulletDefaultB.h"
#include "player/PlayerObject.h"
#include "player/Weapon.h"
#include "player/WeaponDefault.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/FatalText.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::SessionHarness;

// The tests take the firing path apart and then run it whole. The probe weapon replaces the firing
// hooks, so tick() can be driven with invented times and its decisions read back as text. The
// pattern test does the opposite: it skips tick() and calls local_fire() directly, so timing and
// heat play no part in the shots it compares. One test goes all the way from a held key on the
// client to the shots on both machines. Tests that change something on the server let frames pass
// before they read a client, since the change needs time to arrive.
class WeaponTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    // Shots fly and speed up every frame; the clients' copies trail the server's by up to a tick.
    float16Tolerance = 600.0f * static_cast<float>(reptest::NET_TICK);
    float32Tolerance = 384.0f * static_cast<float>(reptest::NET_TICK) + 1.0f;
  }

  // Joins a player and waits until the server's ship is alive.
  void joinAlive() {
    // The wait for the alive state matters to the firing tests, because a ship in another state
    // stops the weapon's fire. The frames after it give the client time to catch up with the
    // server. The helper returns void because ASSERT_TRUE can only be used in such a function.
    join(u"Ann");
    ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
    frames(6);
  }
  // The shots of the controller's shot layer on a machine.
  static std::vector<BulletDefault*> shotsOn(NetRole& role) {
    // GC is read under the role's scope, so the layer walked is that machine's own. The result
    // keeps the layer's child order, which the pattern test relies on to pick out new shots. The
    // pointers are borrowed from the layer and are not owned by the caller.
    std::vector<BulletDefault*> found;
    NetRole::CurrentScope scope(&role);
    for (ChildIterator it(GC->playerShotLayer, 0); !it.bDone; it.next())
      if (auto* shot = dynamic_cast<BulletDefault*>(static_cast<XafBase*>(it.current))) found.push_back(shot);
    return found;
  }
};

// A weapon that notes the server's decisions instead of firing.
class ProbeWeapon : public Weapon {
 public:
  // Both values are exact in binary, and so is half the heat, 0.0625. That lets the scenarios
  // compare the ship's heat with plain equality.
  ProbeWeapon() {
    autoFireInterval = 0.25;
    heatPerShot = 0.125f;
  }
  // Each hook appends its word with a trailing space, so one string records both which hooks ran
  // and their order: "start fire " means the start came before the shot. The expected strings must
  // keep that space.
  void fire() override { events += "fire "; }
  void onFireStart() override { events += "start "; }
  void onFireStop() override { events += "stop "; }
  std::string events;
};

TEST_F(WeaponTest, TheServerFiresByThePressAndAutoFireTimingAndPaysTheHeat) {
  joinAlive();
  // One step of a scenario: the input given to tick(), then the hooks it must call and the heat it
  // must leave.
  struct Tick {
    double time;
    bool bHeld;
    bool bShipReady;  // alive and not overheated
    const char* events;
    float heat;  // the ship's after the tick
  };
  struct Scenario {
    const char* name;
    std::vector<Tick> ticks;
  };
  // Heat starts at 1.0. The first shot of a press costs half of 0.125, leaving 0.9375; a held shot
  // costs all of it, leaving 0.8125. With 0.1 s ticks the 0.25 s interval is first passed at the
  // third, 10.3. In the second scenario the press at 10.05 is too close to the shot at 10.0, so
  // even the start hook waits until 10.1, and that shot again costs half.
  const Scenario scenarios[] = {
      {"held from a standing start: half cost, then every third 0.1 s tick at full cost",
       {{10.0, true, true, "start fire ", 0.9375f},
        {10.1, true, true, "", 0.9375f},
        {10.2, true, true, "", 0.9375f},
        {10.3, true, true, "fire ", 0.8125f},
        {10.4, true, true, "", 0.8125f},
        {10.5, true, true, "", 0.8125f},
        {10.6, true, true, "fire ", 0.6875f},
        {10.7, false, true, "stop ", 0.6875f}}},
      {"a press within 0.1 s of the last shot waits; a later re-press fires at once",
       {{10.0, true, true, "start fire ", 0.9375f},
        {10.02, false, true, "stop ", 0.9375f},
        {10.05, true, true, "", 0.9375f},
        {10.08, true, true, "", 0.9375f},
        {10.1, true, true, "start fire ", 0.875f},
        {10.15, false, true, "stop ", 0.875f},
        {10.25, true, true, "start fire ", 0.8125f}}},
      {"overheating or leaving the alive state stops fire; the next shot is a first one",
       {{10.0, true, true, "start fire ", 0.9375f},
        {10.1, true, false, "stop ", 0.9375f},
        {10.2, true, false, "", 0.9375f},
        {10.3, true, true, "start fire ", 0.875f},
        {10.4, false, false, "stop ", 0.875f}}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // Each scenario runs twice, with a ship that is not ready being overheated in one pass and hit
    // in the other. Either condition must stop the fire by itself.
    for (const char* readiness : {"overheated", "hit"}) {
      SCOPED_TRACE(readiness);
      onServer([&] {
        PlayerInfo* record = player(server(), 0);
        PlayerObject* own = ship(server());
        // A new probe for each pass starts with no memory of earlier shots, so the scenarios can
        // all reuse times from 10.0 on.
        auto probe = std::make_unique<ProbeWeapon>();
        probe->local_setOwner(record);
        own->heat = 1.0f;
        // Places an imagined tick 0.1 s before the first, so that the first call also gets a
        // positive elapsed time.
        double previous = scenario.ticks.front().time - 0.1;
        for (const Tick& tick : scenario.ticks) {
          // The record is written directly, with no keyboard or network between, so the input
          // changes exactly at the tick's time.
          record->controls.bFire = tick.bHeld;
          own->bOverheated = readiness == std::string("overheated") && !tick.bShipReady;
          own->state =
              readiness == std::string("hit") && !tick.bShipReady ? PlayerObject::STATE_HIT : PlayerObject::STATE_ALIVE;
          // Cleared before every tick, so an empty expected string proves that this tick called no
          // hook.
          probe->events.clear();
          probe->tick(tick.time, tick.time - previous);
          previous = tick.time;
          EXPECT_EQ(tick.events, probe->events) << "at " << tick.time;
          EXPECT_EQ(tick.heat, own->heat) << "at " << tick.time;
        }
        // The ship outlives the probe, so it is put back to ready and not firing before the next
        // pass.
        own->bOverheated = false;
        own->state = PlayerObject::STATE_ALIVE;
        record->controls.bFire = false;
      });
    }
  }
}

TEST_F(WeaponTest, ClientsNeverDecideFire) {
  Client& ann = join(u"Ann");
  // The client's own ship must be alive first; otherwise the silent probe could be explained by
  // the ship's state and not by the machine's role.
  ASSERT_TRUE(runUntil([&] { return ship(ann)->state == PlayerObject::STATE_ALIVE; }));
  asRole(ann, [&] {
    player(ann, 0)->controls.bFire = true;
    ProbeWeapon probe;
    probe.local_setOwner(player(ann, 0));
    probe.tick(10.0, 0.1);
    EXPECT_EQ("", probe.events);
    EXPECT_FALSE(probe.bFiring);
  });
}

TEST_F(WeaponTest, FireHeldOnTheOwningClientFiresOnEveryMachine) {
  joinAlive();
  // Level 2 gives three shots a fire, so the counts below are multiples of three.
  onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 2); });
  frames(6);
  constexpr int KEY_FIRE = 57;  // player 1's fire key
  input->keys[KEY_FIRE] = 0x80;
  // The server fires in the frame the controls with fire arrive.
  ASSERT_TRUE(runUntil([&] { return player(server(), 0)->controls.bFire; }, 12));
  // The first shot of the press: three pellets on every machine, the recoil, the sound on the client.
  frames(6);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(toUtf8(role->playerName));
    EXPECT_EQ(3u, shotsOn(*role).size());
    EXPECT_EQ(-16.0f, ship(*role)->recoilAmount);
    EXPECT_EQ(4.0f, ship(*role)->recoilDecayRate);
  }
  EXPECT_EQ(1, voicesOf(u"defaultWeaponSound")) << "the client plays it, the server does not";
  // Held fire shoots again once a quarter of a second has passed (and not a third time yet: the
  // release reaches the server within two network ticks, before half a second).
  frames(16);
  input->keys[KEY_FIRE] = 0;
  // Once the server's record shows the release no further shot can start, so the counts taken
  // after the next frames are settled: two fires of three shots make 6.
  ASSERT_TRUE(runUntil([&] { return !player(server(), 0)->controls.bFire; }, 12));
  frames(6);
  const std::size_t serverShots = shotsOn(server()).size();
  EXPECT_EQ(6u, serverShots);
  for (NetRole* role : machines()) EXPECT_EQ(serverShots, shotsOn(*role).size());
  EXPECT_TRUE(worldsIdentical());
}

// The default pattern as the fire body builds it on each machine: class, offset, heading.
TEST_F(WeaponTest, TheDefaultPatternIsTheGoldenTableOnEveryMachine) {
  struct Shot {
    char kind;  // 'A' BulletDefault, 'B' BulletDefaultB
    float dx;
    float dy;
    float angle;
  };
  // The headings step by pi/32 either side of a0, which is pi/2: am1 is 1.5707964 - 0.0981748 =
  // 1.4726216, and am3 is three steps below. The values below pi/2 go with positive dx and those
  // above with negative dx, so the fan spreads evenly. They are compared exactly and must keep all
  // their digits.
  constexpr float a0 = 1.5707964f, am1 = 1.4726216f, ap1 = 1.6689712f, am2 = 1.3744469f, ap2 = 1.7671459f,
                  am3 = 1.2762721f, ap3 = 1.8653207f;
  const std::vector<Shot> level10 = {
      {'B', 0, 0, a0}, {'B', 10, -5, am1}, {'B', -10, -5, ap1}, {'B', 20, -10, am2}, {'B', -20, -10, ap2}};
  std::vector<Shot> level20 = level10;
  // The extra pair starts from the same offsets as the pair before it, 20 and -10, and differs
  // only by one more step of heading, so level 20 has seven shots.
  level20.push_back({'B', 20, -10, am3});
  level20.push_back({'B', -20, -10, ap3});
  const std::vector<std::pair<std::int32_t, std::vector<Shot>>> golden = {
      {-1, {}},
      {0, {{'A', 0, 0, a0}}},
      {1, {{'A', 7, 0, a0}, {'A', -7, 0, a0}}},
      {2, {{'A', 0, 0, a0}, {'A', 10, -5, a0}, {'A', -10, -5, a0}}},
      {3, {{'A', 0, 0, a0}, {'A', 10, -5, am1}, {'A', -10, -5, ap1}}},
      {4, {{'B', 0, 0, a0}, {'A', 10, -5, am1}, {'A', -10, -5, ap1}}},
      {5, {{'A', 0, 0, a0}, {'A', 10, -5, am1}, {'A', -10, -5, ap1}, {'A', 20, -10, am2}, {'A', -20, -10, ap2}}},
      {6, {{'B', 0, 0, a0}, {'A', 10, -5, am1}, {'A', -10, -5, ap1}, {'A', 20, -10, am2}, {'A', -20, -10, ap2}}},
      {7, {{'A', 0, 0, a0}, {'B', 10, -5, am1}, {'B', -10, -5, ap1}, {'A', 20, -10, am2}, {'A', -20, -10, ap2}}},
      {8, {{'B', 0, 0, a0}, {'B', 10, -5, am1}, {'B', -10, -5, ap1}, {'A', 20, -10, am2}, {'A', -20, -10, ap2}}},
      {9, {{'A', 0, 0, a0}, {'B', 10, -5, am1}, {'B', -10, -5, ap1}, {'B', 20, -10, am2}, {'B', -20, -10, ap2}}},
      {10, level10},
      {19, level10},
      {20, level20},
      {99, level20},
  };
  join(u"Ann");
  const Vector3f at(100.0f, -50.0f, 0.0f);
  for (const auto& [level, shots] : golden) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The body captures by value, so the results sit behind shared pointers: every copy of the
    // body writes to the same vectors, which live as long as any copy does.
    auto seen = std::make_shared<std::vector<std::vector<Shot>>>();
    auto uids = std::make_shared<std::vector<std::vector<std::int32_t>>>();
    shared([=, this](NetRole& role) {
      Weapon* weapon = ship(role)->weapon.get();
      // Set directly on each machine, so the pattern does not depend on the level being
      // replicated, and -1 can be tried as well.
      weapon->powerLevel = level;
      const std::int32_t firstUID = role.nextObjectUID;
      // New shots join the end of the layer, so those from this index on belong to this fire. The
      // shots of earlier levels may still be flying and are skipped.
      const std::size_t before = shotsOn(role).size();
      weapon->local_fire(at);
      std::vector<Shot> made;
      std::vector<std::int32_t> madeUIDs;
      const std::vector<BulletDefault*> now = shotsOn(role);
      for (std::size_t i = before; i < now.size(); ++i) {
        const BulletDefault* shot = now[i];
        made.push_back({dynamic_cast<const BulletDefaultB*>(shot) ? 'B' : 'A', shot->position.x - at.x,
                        shot->position.y - at.y, shot->direction});
        // Stored relative to the next UID before the fire, so a volley of five must read 0, 1, 2,
        // 3, 4 on either machine.
        madeUIDs.push_back(shot->objectUID - firstUID);
      }
      seen->push_back(made);
      uids->push_back(madeUIDs);
    });
    frames(3);
    ASSERT_EQ(2u, seen->size()) << "the body ran on the server and the client";
    for (const std::vector<Shot>& made : *seen) {
      ASSERT_EQ(shots.size(), made.size());
      for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        EXPECT_EQ(shots[i].kind, made[i].kind);
        EXPECT_EQ(shots[i].dx, made[i].dx);
        EXPECT_EQ(shots[i].dy, made[i].dy);
        EXPECT_EQ(shots[i].angle, made[i].angle);
      }
    }
    for (const std::vector<std::int32_t>& made : *uids)
      for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(static_cast<std::int32_t>(i), made[i]) << "in order";
    // The row for -1 comes first, when no earlier fire of this test has set the recoil, so it
    // shows a fire that recoils without making a shot.
    EXPECT_EQ(ship(server())->recoilAmount, -16.0f) << "every fire recoils, a level below 0 too";
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST(WeaponDefaultPitch, RisesFromMinusAQuarterToAQuarterOverLevelsZeroToTen) {
  // The expected values follow -0.25 + 0.05 per level, held at the ends: level 4 gives -0.05,
  // while 15 and 99 stay at the value of level 10. Steps of 0.05 are not exact in binary, hence
  // the small tolerance.
  const std::pair<std::int32_t, float> cases[] = {{-3, -0.25f}, {0, -0.25f}, {4, -0.05f}, {5, 0.0f},
                                                  {10, 0.25f},  {15, 0.25f}, {99, 0.25f}};
  for (const auto& [level, pitch] : cases) EXPECT_NEAR(pitch, WeaponDefault::soundPitch(level), 1e-6f) << level;
}

TEST_F(WeaponTest, TheTableMakesTheDefaultWeaponAndNoTypeOutsideIt) {
  // The caller owns the weapon that createByType returns.
  std::unique_ptr<Weapon> made(Weapon::createByType(WEAPON_DEFAULT));
  ASSERT_NE(nullptr, dynamic_cast<WeaponDefault*>(made.get()));
  EXPECT_EQ(WEAPON_DEFAULT, made->weaponType);
  EXPECT_EQ(0.25, made->autoFireInterval);
  EXPECT_EQ(0.125f, made->heatPerShot);
  EXPECT_EQ(0.1, made->rePressInterval);
  EXPECT_EQ(-1, made->powerLevel);
  for (std::int32_t type : {-1, 7, 1000})
    EXPECT_NE(std::string::npos, fatalText([&] { delete Weapon::createByType(type); }).find("Unknown weapon type."))
        << type;
}

class WeaponSoloTest : public WeaponTest {
 protected:
  // The game type is set in the constructor because GoogleTest runs it before SetUp, where the
  // harness is set up.
  WeaponSoloTest() { options.gameType = NetRole::GAME_LOCAL; }
};

// The profile keeps the last power level a solo game reached; level 0 (every new weapon passes
// through it) leaves it alone, and network games never write it.
TEST_F(WeaponSoloTest, ASoloGameRecordsThePowerLevelInTheProfile) {
  joinAlive();
  // The seed of 7 differs from both levels installed below, so a write of either would show.
  records->lastPowerLevel = 7;
  records->powerLevelWrites = 0;
  onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 0); });
  frames(6);
  EXPECT_EQ(7, records->lastPowerLevel);
  EXPECT_EQ(0, records->powerLevelWrites);
  onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 3); });
  frames(6);
  EXPECT_EQ(3, records->lastPowerLevel);
  EXPECT_EQ(1, records->powerLevelWrites) << "the server writes it, the client does not";
}

TEST_F(WeaponTest, ANetworkGameNeverWritesThePowerLevel) {
  joinAlive();
  onServer([&] { ship(server())->installWeapon(WEAPON_DEFAULT, 5); });
  frames(6);
  EXPECT_EQ(0, records->powerLevelWrites);
  // Proves that the level did change and reached the client, so the absence of writes is not due
  // to an install that did nothing.
  EXPECT_EQ(5, ship(client(0))->weapon->powerLevel);
}

}  // namespace
