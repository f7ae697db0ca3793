#pragma once
// Enemies and formations for the enemy tests: a test enemy class, registered under a test class ID,
// placed by its Navigator and recording its hits and attacks on each machine; and a harness that
// builds enemies and groups in a body on every machine, as the wave builders' construct bodies do.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Enemies enemies{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     std::vector<std::int32_t> members;
//     const std::int32_t group = enemies.buildGroup(makeGroup, 5, 20, members);
//     enemies.hit(members[0], 0, 50);   // player 0's shot, in a body on every machine
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "enemy/Enemy.h"
#include "enemy/EnemyCalls.h"
#include "enemy/Group.h"
#include "enemy/GroupDelay.h"
#include "enemy/GroupFirstN.h"
#include "session/PlayerInfo.h"
#include "support/NavigatorTestSupport.h"

namespace enemytest {

// An enemy of 10 base points with one circle of radius 10, placed by its Navigator every tick.
class TestEnemy : public Enemy {
  XAF_DECLARE_CLASS(TestEnemy)

 public:
  struct Hit {
    float x, y;
    bool bFatal;
  };
  void tick(double time, double dt) override;
  void local_onHit(float x, float y, float /*z*/, bool bFatal) override { hits.push_back({x, y, bFatal}); }
  void local_attack(const Vector3f& /*position*/, std::int32_t /*kind*/) override;

  void construct(std::int32_t newHealth);
  void local_construct(std::int32_t newHealth);

  // This machine's calls.
  std::vector<Hit> hits;
  std::vector<double> attackTimes;  // role time of each attack
};

// newHealth.
using TestEnemyConstructRpc = RemoteCall<0x7e57e002, ON_SERVER_AND_CLIENTS, UnconstructedEnemy<TestEnemy>,
                                         &TestEnemy::local_construct, wire::Int>;

// The enemy builders of a session harness's fixture: test enemies alone or in groups, and any
// enemy class in the enemy layer, built in a body on every machine as the wave builders' construct
// bodies build them.
class Enemies {
 public:
  // An enemy starts its navigator's committed steps in its own tick: the harness compares the
  // worlds once the clients have ticked too.
  explicit Enemies(sessiontest::SessionHarness& harness) : harness(harness) { harness.bCompareAfterClientTick = true; }

  // --- inside a body on every machine ---
  // A constructed test enemy, not yet in any list.
  static TestEnemy* makeEnemy(NetRole& role, std::int32_t health);

  // --- from the test ---
  // An object of the class made by SessionHarness::makeReplicated with `construct`, added to the
  // controller's enemy layer and then given to `prepare`, in a body on every machine; its UID.
  template <typename T>
  std::int32_t build(const std::function<void(T&)>& construct, const std::function<void(T&)>& prepare = {}) {
    auto uid = std::make_shared<std::int32_t>(0);
    // The clients run the body after this returns: what they read is captured by value.
    harness.shared([=](NetRole& role) {
      T* made = sessiontest::SessionHarness::makeReplicated<T>(role, construct);
      GC->enemyLayer->rpcAddChild(made);
      if (prepare) prepare(*made);
      if (role.isServerRole()) *uid = made->objectUID;
    });
    return *uid;
  }
  // A group of the class in the enemy layer with `count` test enemies of that health, added active
  // (Group) or waiting (GroupDelay, GroupFirstN), built in a body on every machine; its UID, and the
  // members' UIDs front to back.
  std::int32_t buildGroup(const std::function<Group*(NetRole&)>& makeIt, int count, std::int32_t health,
                          std::vector<std::int32_t>& members);
  // A lone test enemy in the enemy layer, built in a body on every machine; its UID.
  std::int32_t buildEnemy(std::int32_t health);
  // In a body on every machine: the enemy takes a shot of player playerID's (a game object owned by
  // the record) at (10, 20); the damage done on the server.
  std::int32_t hit(std::int32_t uid, std::int32_t playerID, std::int32_t damage,
                   std::int32_t damageBits = DAMAGE_PELLET);
  // The enemy shots of the class in a machine's enemy shot layer, front to back.
  template <typename S>
  std::vector<S*> shotsOn(NetRole& role) {
    return sessiontest::SessionHarness::liveIn<S>(harness.controller(role)->enemyShotLayer);
  }

 private:
  sessiontest::SessionHarness& harness;
};

}  // namespace enemytest
