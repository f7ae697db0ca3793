// The sphere ship across a server and its client: its entry, the cross of green beams at the end
// of every glide and the glides' random targets, the roll that follows its travel up to a turn a
// second, its death that ends its own beams only, a peer's second construct, and a whole wave.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "core/MathUtils.h"
#include "enemy/MotionBezier.h"
#include "enemy/boss/BossSphereshipCalls.h"
#include "player/BulletBeamGreen.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "support/BossUfoTestSupport.h"

namespace {

using enemytest::UfoBosses;

// Builds a sphere ship on a server, steps both machines frame by frame at 60 frames to a second,
// and looks the ship up again by its UID to compare what server and client hold. The harness
// supplies the machines, clock and sound counts; the three helpers are bound to it and build, hit
// and list enemies through it. In these tests a client joins before the ship is built.
class BossSphereshipTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::UfoBosses ufos{*this};

  // Server and client hold separate objects under one UID, so the role decides whose state is
  // read; `spin`, for one, differs between them.
  BossSphereship* sphereOn(NetRole& role, std::int32_t uid) { return find<BossSphereship>(role, uid); }
};

TEST_F(BossSphereshipTest, ItDropsInThenFiresACrossOfBeamsAndGlidesToARandomPointEveryFourSeconds) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossSphereship>();
  frames(3);
  for (NetRole* role : machines()) {
    BossSphereship* sphere = sphereOn(*role, uid);
    EXPECT_EQ(u"_4763e572", sphere->getClass()->getName());
    EXPECT_EQ(100000, sphere->health);
    EXPECT_EQ(75000, sphere->basePoints);
    EXPECT_EQ(4, sphere->weakMask);
    EXPECT_EQ(findSkin(u"sphereship:0"), sphere->pSkin);
    ASSERT_NE(nullptr, sphere->getCircle(0));
    EXPECT_EQ(80.0f, sphere->getCircle(0)->radius);
    // The cast gives null for a step of another kind as well as for no step, so the assertion
    // below covers both.
    auto* entry = dynamic_cast<MotionBezier*>(sphere->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(Vector3f(0.0f, 360.0f, 0.0f), UfoBosses::pathPoint(*entry, 0));
    EXPECT_EQ(Vector3f(0.0f, 120.0f, 0.0f), UfoBosses::pathPoint(*entry, 1));
    // A rate of 0.25 covers a quarter of the path a second, so the entry takes 1 / 0.25 = 4 s, or
    // 240 frames; the wait below allows 250.
    EXPECT_FLOAT_EQ(0.25f, entry->speed);
  }
  // Without this check, beams fired too early would satisfy the wait below at once.
  EXPECT_TRUE(enemies.shotsOn<BulletBeamGreen>(server()).empty());

  // The entry ends after 4 s: four beams from where it ended, then the first glide.
  ASSERT_TRUE(runUntil([&] { return !enemies.shotsOn<BulletBeamGreen>(server()).empty(); }, 4 * 60 + 10));
  // The server flies the glide from the tick that makes it, as the client does from the tick that
  // brings it.
  const auto* made = dynamic_cast<MotionBezier*>(sphereOn(server(), uid)->getNavigator()->getCurrentStep());
  ASSERT_NE(nullptr, made);
  // The new glide has already flown part of its way, so its position can only be near the entry's
  // end at (0, 120), not equal to it.
  EXPECT_GT(made->progress, 0.0f);
  EXPECT_NEAR(0.0f, made->position.x, 1.0f);
  EXPECT_NEAR(120.0f, made->position.y, 1.0f);
  frames(2);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    const std::vector<BulletBeamGreen*> beams = enemies.shotsOn<BulletBeamGreen>(*role);
    ASSERT_EQ(4u, beams.size());
    for (std::size_t i = 0; i < 4; ++i) {
      // Beam i points i quarter turns round: 0, 90, 180 and 270 degrees. The check also relies on
      // the beams being listed in that order.
      EXPECT_NEAR(static_cast<float>(i) * QUARTER_TURN, beams[i]->direction, 1e-3f);
      EXPECT_NEAR(0.0f, beams[i]->position.x, 0.1f);
      EXPECT_NEAR(120.0f, beams[i]->position.y, 0.1f);
      EXPECT_FLOAT_EQ(FULL_TURN / 16.0f, beams[i]->maxConeAngle);
      // The source has to be the ship on the beam's own machine, so the reference must resolve
      // locally on server and client alike.
      EXPECT_EQ(sphereOn(*role, uid), beams[i]->source.get());
    }
    auto* glide = dynamic_cast<MotionBezier*>(sphereOn(*role, uid)->getNavigator()->getCurrentStep());
    ASSERT_NE(nullptr, glide);
    const Vector3f target = UfoBosses::pathPoint(*glide, 1);
    EXPECT_GE(target.x, -300.0f);
    EXPECT_LT(target.x, 300.0f);
    EXPECT_GE(target.y, -100.0f);
    EXPECT_LT(target.y, 240.0f);
  }
  // The next volley comes where that glide ends, 4 s later.
  const Vector3f target =
      UfoBosses::pathPoint(*dynamic_cast<MotionBezier*>(sphereOn(ann, uid)->getNavigator()->getCurrentStep()), 1);
  // The target is read before these frames because the ship will have moved on to another glide by
  // their end. With the two frames above, 246 have passed since the first volley was seen, six
  // more than a 240-frame glide.
  frames(4 * 60 + 4);
  const std::vector<BulletBeamGreen*> second = enemies.shotsOn<BulletBeamGreen>(ann);
  ASSERT_EQ(4u, second.size()) << "the first volley's beams have ended";
  EXPECT_NEAR(target.x, second[0]->position.x, 0.5f);
  EXPECT_NEAR(target.y, second[0]->position.y, 0.5f);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossSphereshipTest, GlidingLeftItsSpinReachesATurnASecondAfterAboutTwoSecondsAndStaysThere) {
  Client& ann = join(u"Ann");
  // A long glide to the left in place of the entry.
  const std::int32_t uid = ufos.buildBoss<BossSphereship>([](BossSphereship& sphere) {
    Navigator* own = sphere.getNavigator();
    // Clearing comes first, so that the entry does not remain in the navigator beside the test's
    // own glide.
    own->clear();
    auto* glide = new MotionBezier;
    THEROLE->registerObject(glide, 0);
    // A tenth of the path a second makes the 600 units last 10 s. The test watches for 194 frames,
    // a little over 3 s, so the ship keeps going left throughout.
    glide->setSpeed(0.1f, true);
    glide->rpcPostReplicate();
    glide->rpcPostConstruct();
    glide->addSegment(Vector3f(300.0f, 0.0f, 0.0f), Vector3f());
    glide->addSegment(Vector3f(-300.0f, 0.0f, 0.0f), Vector3f());
    // The glide is handed over last, once it is registered and has its speed and both path points.
    own->rpcAddChild(glide);
  });
  frames(4);
  const float before = sphereOn(ann, uid)->spin;
  frames(120);
  BossSphereship* sphere = sphereOn(ann, uid);
  // Gaining more than 5.9 in 120 frames while staying under a full turn, about 6.28, brackets the
  // build-up: nearly 3 a second, for each second of travel.
  EXPECT_GT(sphere->spin, before + 5.9f);
  EXPECT_LT(sphere->spin, FULL_TURN) << "not yet at 2.0 s";
  frames(10);
  EXPECT_FLOAT_EQ(FULL_TURN, sphere->spin) << "by 2.2 s";
  const float turned = sphere->rotation.z;
  frames(60);
  // An unchanged value a second later shows that the spin stops at its limit instead of growing
  // on.
  EXPECT_FLOAT_EQ(FULL_TURN, sphere->spin);
  // The angle is compared without wrapping, so `rotation.z` must keep counting up past a full
  // turn.
  EXPECT_NEAR(turned + FULL_TURN, sphere->rotation.z, 0.01f) << "a turn in a second, counter-clockwise";
  EXPECT_EQ(0.0f, sphereOn(server(), uid)->spin) << "the roll is the clients' own";
}

TEST_F(BossSphereshipTest, ItsDeathEndsItsOwnBeamsButLeavesTheOtherEnemyShots) {
  Client& ann = join(u"Ann");
  clock.advanceSeconds(10.0);
  const std::int32_t uid = ufos.buildBoss<BossSphereship>();
  // Sending the attack directly gives a volley at once, without waiting 4 s for the entry to end.
  onServer([&] { BossSphereshipAttackRpc(sphereOn(server(), uid), Vector3f(10.0f, 20.0f, 0.0f), 0).send(); });
  // The egg is the control: it does not come from the ship, so it must outlast it.
  chickens.layEgg({100.0f, 100.0f, 0.0f}, -QUARTER_TURN, 10.0f);
  frames(3);
  ASSERT_EQ(4u, enemies.shotsOn<BulletBeamGreen>(ann).size());
  enemies.hit(uid, 0, 10);
  frames(3);
  EXPECT_EQ(1, voicesOfAll(u"ricochet", 3));
  // The pause keeps the fatal hit's silence from being mistaken for a limit on how soon the sound
  // may repeat.
  clock.advanceSeconds(1.0);
  // Ten times the ship's full 100000 health, so this one hit is fatal despite the small one before
  // it.
  enemies.hit(uid, 0, 1000000);
  frames(6);
  EXPECT_EQ(1, voicesOfAll(u"ricochet", 3)) << "none for the fatal hit";
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(uid));
    EXPECT_TRUE(enemies.shotsOn<BulletBeamGreen>(*role).empty()) << "their source is gone";
    EXPECT_EQ(1u, chickens.eggsOn(*role).size());
  }
  EXPECT_EQ(1, voicesOf(u"explosionBoss"));
  int explosions = 0;
  // The layer can hold other effects too, so explosions are counted by type.
  for (BasicLink* link = controller(ann)->effectLayer->firstChild; link; link = link->next)
    explosions += dynamic_cast<ExplosionBurst*>(static_cast<XafBase*>(link)) != nullptr;
  EXPECT_EQ(1, explosions);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(BossSphereshipTest, APeersSecondConstructIsMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = ufos.buildBoss<BossSphereship>();
  frames(3);
  // Taken after the ship's own build has arrived, so that only the repeated construct can raise
  // the count.
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    BossSphereshipConstructRpc rpc(sphereOn(server(), uid));
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  // Equal counters show that the refused call registered nothing on the client. Had it done so,
  // later objects would get different UIDs on the two machines.
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
}

TEST_F(BossSphereshipTest, InAWaveItGlidesFiresAndDies) {
  join(u"Ann");
  // A beam is seen on many frames, so UIDs are collected in a set to count it once; two crosses of
  // four give the 8 expected below.
  std::set<std::int32_t> beams;
  onWaveFrame = [&](WaveRun&) {
    for (BulletBeamGreen* beam : enemies.shotsOn<BulletBeamGreen>(server())) beams.insert(beam->objectUID);
  };
  WaveRun run = runWave(UfoBosses::bossWave<BossSphereship>(3000));
  // The hook holds a reference to the local `beams`, so it must be removed before the test
  // returns.
  onWaveFrame = nullptr;
  EXPECT_TRUE(run.bEnded) << run.frames << " frames";
  EXPECT_EQ("", run.firstDifference);
  EXPECT_GE(beams.size(), 8u) << "two volleys at least";
  EXPECT_EQ(1, controller(server())->waveStats.enemiesKilled);
}

}  // namespace
