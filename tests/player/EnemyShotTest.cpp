// The enemies' shots against a live ship in a session: the purple bolt and the zigzag shot hit a
// ship that crossed them between two updates and spare one that did not; the thick laser hits a
// ship and throws its green flare on the clients even on low detail.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../session/SessionHarness.h"
#include "core/ChildIterator.h"
#include "core/MathUtils.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletThickLaser.h"
#include "player/BulletZigZag.h"
#include "player/PlayerObject.h"
#include "render/Flare.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"

namespace {

using sessiontest::SessionHarness;

class EnemyShotTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    // The thick laser flies at 600 units per second; the clients trail the server by up to a tick.
    float16Tolerance = 700.0f * static_cast<float>(reptest::NET_TICK);
  }

  std::vector<NetRole*> machines() {
    std::vector<NetRole*> all{&server()};
    for (auto& each : session->clients) all.push_back(each.get());
    return all;
  }
  PlayerObject* ship(NetRole& role) { return dynamic_cast<PlayerObject*>(player(role, 0)->ship.get()); }
  void steer(const Vector3f& target) {
    onServer([&] { player(server(), 0)->controls.target = target; });
  }
  // Joins a player whose ship is alive, out of its entry ring, at the position.
  void joinExposed(const Vector3f& at) {
    join(u"Ann");
    steer(at);
    ASSERT_TRUE(runUntil([&] {
      return ship(server())->state == PlayerObject::STATE_ALIVE && !ship(server())->isShielded() &&
             !ship(client(0))->isShielded();
    }));
    frames(6);
  }
  static int enemyShotsOn(NetRole& role) {
    NetRole::CurrentScope scope(&role);
    int count = 0;
    for (ChildIterator it(GC->enemyShotLayer, 0); !it.bDone; it.next()) ++count;
    return count;
  }
  // A shot of the class built on every machine into the enemy shot layer, by the construct call.
  template <typename T, typename Construct>
  void buildShot(Construct construct) {
    shared([construct](NetRole& role) {
      auto* shot = new T;
      role.registerObject(shot, 0);
      construct(*shot);
      shot->rpcPostReplicate();
      shot->rpcPostConstruct();
      GC->enemyShotLayer->rpcAddChild(shot);
    });
  }
  // The green flares of the thick laser's hits in a machine's effect layer.
  static int greenFlaresOn(NetRole& role) {
    NetRole::CurrentScope scope(&role);
    int count = 0;
    for (ChildIterator it(GC->effectLayer, 0); !it.bDone; it.next()) {
      const auto* flare = dynamic_cast<Flare*>(static_cast<XafBase*>(it.current));
      if (flare && flare->color.argb == 0xFF00FF00u) ++count;
    }
    return count;
  }
};

TEST_F(EnemyShotTest, APointShotHitsAShipThatCrossedItBetweenTwoUpdatesAndSparesOneThatPassedBy) {
  joinExposed(Vector3f(-200.0f, -100.0f, 0.0f));
  struct Case {
    const char* name;
    bool bZigZag;
    float boltY;  // the ship jumps along y = -100
    bool bHit;
  };
  const Case cases[] = {
      {"purple bolt on the path", false, -100.0f, true},
      {"zigzag shot on the path", true, -100.0f, true},
      {"purple bolt 40 units beside the path", false, -60.0f, false},
  };
  float side = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE; }));
    const Vector3f at(0.0f, c.boltY, 0.0f);
    // A bolt standing still, so that only the ship's path can reach it.
    if (c.bZigZag)
      buildShot<BulletZigZag>([at](BulletZigZag& shot) { shot.construct(at, -QUARTER_TURN, 0.0f); });
    else
      buildShot<BulletPurpleBolt>([at](BulletPurpleBolt& shot) { shot.construct(at, -QUARTER_TURN, 0.0f); });
    frames(3);
    for (NetRole* role : machines()) ASSERT_EQ(1, enemyShotsOn(*role));
    // From one side of the bolt to the other in one update: the ship's positions never touch it.
    steer(Vector3f(200.0f * side, -100.0f, 0.0f));
    side = -side;
    frames(3);
    for (NetRole* role : machines()) {
      EXPECT_EQ(c.bHit ? 0 : 1, enemyShotsOn(*role)) << "a bolt goes on its hit";
      EXPECT_EQ(c.bHit ? PlayerObject::STATE_HIT : PlayerObject::STATE_ALIVE, ship(*role)->state);
    }
    EXPECT_TRUE(worldsIdentical());
    onServer([&] { GC->enemyShotLayer->rpcDeleteChildren(); });
    if (c.bHit) {  // through appear and enter, and out of the entry ring again
      ASSERT_TRUE(runUntil([&] {
        return ship(server())->state == PlayerObject::STATE_ALIVE && !ship(server())->isShielded() &&
               !ship(client(0))->isShielded();
      }));
    }
  }
}

TEST_F(EnemyShotTest, TheThickLaserHitsAShipAndFlaresGreenOnTheClientsEvenOnLowDetail) {
  global->gameConfiguration->detail = 0;
  joinExposed(Vector3f(0.0f, -100.0f, 0.0f));
  buildShot<BulletThickLaser>(
      [](BulletThickLaser& ray) { ray.construct(nullptr, Vector3f(0.0f, 150.0f, 0.0f), -QUARTER_TURN, 600.0f); });
  ASSERT_TRUE(runUntil([&] { return ship(client(0))->state == PlayerObject::STATE_HIT; }, 120));
  frames(3);
  EXPECT_EQ(PlayerObject::STATE_HIT, ship(server())->state);
  EXPECT_EQ(1, greenFlaresOn(client(0)));
  EXPECT_EQ(0, greenFlaresOn(server()));
  EXPECT_TRUE(worldsIdentical());
}

}  // namespace
