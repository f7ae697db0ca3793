/*
 * Builds test enemies and formations and deals damage to them by running one body on the server
 * and the clients through the harness. UIDs and damage come from the server's run, which is done
 * before the builders return, while the clients run the body later. A test enemy follows its
 * navigator and logs its attacks in role time.
 */
#include "support/EnemyTestSupport.h"

#include "core/Packet.h"
#include "enemy/Navigator.h"
#include "player/CollisionCircle.h"

namespace enemytest {

XAF_REGISTER_REPLICATED_GAME_CLASS(TestEnemy, Enemy, 0x7e57e001)

void TestEnemy::tick(double time, double dt) {
  // The navigator steps first, so Enemy::tick below already works with this tick's position and
  // angle.
  if (Navigator* own = getNavigator()) {
    own->tick(time, dt);
    const Vector3f turn(0.0f, 0.0f, own->outAngle);
    setPlacement(nullptr, &own->outPosition, &turn, nullptr);
  }
  Enemy::tick(time, dt);
}

void TestEnemy::local_attack(const Vector3f& /*position*/, std::int32_t /*kind*/) {
  attackTimes.push_back(THEROLE->roleTime);
}

void TestEnemy::construct(std::int32_t newHealth) { TestEnemyConstructRpc(this, newHealth).send(); }

void TestEnemy::local_construct(std::int32_t newHealth) {
  // Base set-up comes first, so the points and health set after it are the ones that stand.
  Enemy::local_construct();
  basePoints = 10;
  attachCircle(Vector3f(), 10.0f);
  setHealth(newHealth);
}

TestEnemy* Enemies::makeEnemy(NetRole& role, std::int32_t health) {
  return sessiontest::SessionHarness::makeReplicated<TestEnemy>(role,
                                                                [health](TestEnemy& made) { made.construct(health); });
}

std::int32_t Enemies::buildGroup(const std::function<Group*(NetRole&)>& makeIt, int count, std::int32_t health,
                                 std::vector<std::int32_t>& members) {
  std::int32_t uid = 0;
  members.clear();
  // The clients run the body after this returns: what they read is captured by value.
  harness.shared([&uid, &members, makeIt, count, health](NetRole& role) {
    Group* group = makeIt(role);
    GC->enemyLayer->rpcAddChild(group);
    for (int i = 0; i < count; ++i) {
      TestEnemy* member = makeEnemy(role, health);
      // The waiting kinds are tried first, because the plain addMember would make the member
      // active at once.
      if (auto* delay = dynamic_cast<GroupDelay*>(group))
        delay->addWaitingMember(member);
      else if (auto* firstN = dynamic_cast<GroupFirstN*>(group))
        firstN->addWaitingMember(member);
      else
        group->addMember(member);
      // Only the server may write through these references: the caller's variables may be gone
      // when a client gets here.
      if (role.isServerRole()) members.push_back(member->objectUID);
    }
    if (role.isServerRole()) uid = group->objectUID;
  });
  return uid;
}

std::int32_t Enemies::buildEnemy(std::int32_t health) {
  return build<TestEnemy>([health](TestEnemy& made) { made.construct(health); });
}

std::int32_t Enemies::hit(std::int32_t uid, std::int32_t playerID, std::int32_t damage, std::int32_t damageBits) {
  std::int32_t done = 0;
  harness.shared([this, &done, uid, playerID, damage, damageBits](NetRole& role) {
    // The shot dies with this body, so nothing may keep its pointer after takeDamage.
    GameObject shot;
    shot.local_setOwner(harness.player(role, playerID));
    auto* enemy = sessiontest::SessionHarness::find<Enemy>(role, uid);
    // A missing enemy fails the test but leaves only this body; on the server, hit then returns 0.
    ASSERT_NE(nullptr, enemy);
    const std::int32_t h = enemy->takeDamage(&shot, damage, damageBits, Vector3f(10.0f, 20.0f, 0.0f), nullptr);
    if (role.isServerRole()) done = h;
  });
  return done;
}

}  // namespace enemytest
