// The UFO tentacles across a server and its client: the arm's bend and the gun's swing the short
// way, the swing's time by speed, the gun at the bent arm's end, the four guns' shots with their
// effects and sounds, shots spent on a tentacle without damage, and the calls a peer may not send.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleC.h"
#include "enemy/boss/TentacleE.h"
#include "enemy/boss/UfoTentacleCalls.h"
#include "player/BulletBeamRed.h"
#include "player/BulletDefault.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletThickLaser.h"
#include "render/BendableQuad.h"
#include "render/Flare.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "support/BossUfoTestSupport.h"
#include "support/MathConstants.h"

namespace {

using enemytest::UfoBosses;

class UfoTentacleTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::UfoBosses ufos{*this};

  // A lone tentacle of the class in the enemy layer, its root at the point (nothing followed), its
  // rest angle given; built in a body on every machine. Its UID.
  template <typename Gun>
  std::int32_t buildTentacle(Vector3f root, float angle, bool bFirstSkin = false) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      auto* arm = new Gun;
      role.registerObject(arm, 0);
      arm->construct(root, angle, bFirstSkin);
      arm->rpcPostReplicate();
      arm->rpcPostConstruct();
      GC->enemyLayer->rpcAddChild(arm);
      if (role.isServerRole()) *uid = arm->objectUID;
    });
    return *uid;
  }

  UfoTentacle* tentacleOn(NetRole& role, std::int32_t uid) { return find<UfoTentacle>(role, uid); }

  // The aim, in a body on every machine (as the saucer's flight sends it).
  void aim(std::int32_t uid, Vector3f point, float speed) {
    shared([=](NetRole& role) { find<UfoTentacle>(role, uid)->aim(point, speed); });
  }

  void setDetail(std::int32_t detail) { global->gameConfiguration->detail = detail; }
};

TEST_F(UfoTentacleTest, TheArmBendsTowardsItsAimAndTheGunSitsTenShortOfTheBentTip) {
  join(u"Ann");
  // Rest angle 5π/4, aimed straight below the root: the bend is angleDifference(5π/4, 3π/2).
  const std::int32_t uid = buildTentacle<TentacleA>({0.0f, 100.0f, 0.0f}, 5.0f * PI / 4.0f, true);
  frames(3);
  for (NetRole* role : machines()) {
    UfoTentacle* arm = tentacleOn(*role, uid);
    EXPECT_EQ(u"_97fe0011", arm->getClass()->getName());
    EXPECT_EQ(findSkin(u"lasergun:0"), arm->pSkin);
    EXPECT_EQ(0, arm->health) << "a tentacle cannot die";
    ASSERT_NE(nullptr, arm->getArmQuad());
    EXPECT_EQ(16, arm->getArmQuad()->segmentCount);
    // Unbent, the gun lies along the rest angle, 10 short of the arm's tip.
    const float reach = UfoBosses::ARM_LENGTH - 10.0f;
    EXPECT_NEAR(reach * std::cos(5.0f * PI / 4.0f), arm->position.x, 1e-3f);
    EXPECT_NEAR(100.0f + reach * std::sin(5.0f * PI / 4.0f), arm->position.y, 1e-3f);
    CollisionCircle* circle = arm->getCircle(0);
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(16.0f, circle->radius);
    EXPECT_EQ(Vector3f(-16.0f, 0.0f, 0.0f), circle->offset);
  }
  aim(uid, {0.0f, -3000.0f, 0.0f}, 2.0f);
  frames(40);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    UfoTentacle* arm = tentacleOn(*role, uid);
    EXPECT_FLOAT_EQ(1.0f, arm->bend.progress);
    EXPECT_NEAR(PI / 4.0f, arm->bend.value, 1e-5f);
    EXPECT_NEAR(PI / 4.0f, arm->getArmQuad()->bendAngle, 1e-5f);
    // The bent arm carries the gun round along its arc, and the gun faces the point from there.
    const Vector3f expected = arm->arm.local2world(Vector3f(UfoBosses::ARM_LENGTH / 2.0f - 10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(expected.x, arm->position.x, 1e-3f);
    EXPECT_NEAR(expected.y, arm->position.y, 1e-3f);
    const float facing = std::atan2(-3000.0f - arm->position.y, 0.0f - arm->position.x);
    EXPECT_NEAR(InterpolatedValue::wrapAngle(facing), InterpolatedValue::wrapAngle(arm->rotation.z), 1e-3f);
    EXPECT_NEAR(3.0f * PI / 2.0f, InterpolatedValue::wrapAngle(arm->rotation.z), 0.05f);
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(UfoTentacleTest, TheGunSwingsTheShortWayAcrossTheSeamInOneOverSpeedSeconds) {
  join(u"Ann");
  // A root at the origin resting at angle 3: its gun lies on that line, far from the targets.
  const std::int32_t uid = buildTentacle<TentacleE>({0.0f, 0.0f, 0.0f}, 3.0f);
  aim(uid, {1000.0f * std::cos(3.0f), 1000.0f * std::sin(3.0f), 0.0f}, 10.0f);
  frames(30);
  UfoTentacle* arm = tentacleOn(server(), uid);
  EXPECT_NEAR(3.0f, InterpolatedValue::wrapAngle(arm->aimAngle.value), 0.01f);
  // From 3 to -3 the short way passes π: about 0.28 rad, never through 0.
  aim(uid, {1000.0f * std::cos(-3.0f), 1000.0f * std::sin(-3.0f), 0.0f}, 1.0f);
  float widest = 0.0f;
  for (int i = 0; i < 70; ++i) {
    frame();
    widest = std::max(widest, std::fabs(angleDifference(PI, tentacleOn(server(), uid)->aimAngle.value)));
  }
  EXPECT_LT(widest, 0.4f) << "stays within the short arc around π";
  EXPECT_NEAR(-3.0f, angleDifference(0.0f, tentacleOn(server(), uid)->rotation.z), 0.1f);

  // The swing's time is 1 / speed.
  struct Case {
    float speed;
    int frames;  // 60 per second
  };
  for (const Case& c : {Case{3.0f, 20}, Case{0.25f, 240}}) {
    SCOPED_TRACE(c.speed);
    aim(uid, {0.0f, 1000.0f, 0.0f}, c.speed);
    UfoTentacle* onServer = tentacleOn(server(), uid);
    frames(c.frames - 2);
    EXPECT_LT(onServer->aimAngle.progress, 1.0f);
    EXPECT_LT(onServer->bend.progress, 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(1.0f, onServer->aimAngle.progress);
    EXPECT_FLOAT_EQ(1.0f, onServer->bend.progress);
    // The client starts when the call reaches it, within a network tick.
    frames(4);
    for (NetRole* role : machines()) {
      EXPECT_FLOAT_EQ(1.0f, tentacleOn(*role, uid)->aimAngle.progress);
      EXPECT_FLOAT_EQ(c.speed, tentacleOn(*role, uid)->bend.speed);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(UfoTentacleTest, EachGunFiresItsShotFromItsMuzzleWithItsEffectAndSound) {
  Client& ann = join(u"Ann");
  struct Case {
    const char* what;
    std::function<std::int32_t()> build;
    const char16_t* gunSkin;
    float muzzle;
    std::function<GameObject*(NetRole&)> shot;  // the shot made, on a machine
    const char16_t* sound;                      // null: none of its own
    int flares;                                 // made on the client
    int sprays;
  };
  const Vector3f from(40.0f, 60.0f, 0.0f);
  const float angle = -1.0f;
  const std::vector<Case> cases = {
      {"thick laser", [&] { return buildTentacle<TentacleA>({}, 0.0f); }, u"lasergun:0", 75.0f,
       [&](NetRole& role) -> GameObject* {
         auto s = enemies.shotsOn<BulletThickLaser>(role);
         return s.empty() ? nullptr : s.back();
       },
       u"zap2", 0, 1},
      {"red beam", [&] { return buildTentacle<TentacleB>({}, 0.0f); }, u"lasergun:1", 84.0f,
       [&](NetRole& role) -> GameObject* {
         auto s = enemies.shotsOn<BulletBeamRed>(role);
         return s.empty() ? nullptr : s.back();
       },
       nullptr, 1, 0},
      {"egg", [&] { return buildTentacle<TentacleC>({}, 0.0f); }, u"lasergun:2", 20.0f,
       [&](NetRole& role) -> GameObject* {
         auto s = chickens.eggsOn(role);
         return s.empty() ? nullptr : s.back();
       },
       u"tubePop", 0, 0},
      {"purple bolt", [&] { return buildTentacle<TentacleE>({}, 0.0f); }, u"lasergun:4", 60.0f,
       [&](NetRole& role) -> GameObject* {
         auto s = enemies.shotsOn<BulletPurpleBolt>(role);
         return s.empty() ? nullptr : s.back();
       },
       u"zap3", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t uid = c.build();
    frames(3);
    EXPECT_EQ(findSkin(c.gunSkin), tentacleOn(ann, uid)->pSkin);
    const int voices = c.sound ? voicesOf(c.sound) : 0;
    const std::size_t sprays = effects.particleBursts.size();
    int flaresBefore = 0;
    for (BasicLink* link = controller(ann)->effectLayer->firstChild; link; link = link->next)
      flaresBefore += dynamic_cast<Flare*>(static_cast<XafBase*>(link)) != nullptr;
    onServer([&] { tentacleOn(server(), uid)->fire(from, angle); });
    // Made at the muzzle along the angle, as the wire carries them, before it moves.
    const Vector3f sent(Packet::roundFloat16(from.x), Packet::roundFloat16(from.y), 0.0f);
    const float a = Packet::roundFloat16(angle);
    GameObject* made = c.shot(server());
    ASSERT_NE(nullptr, made);
    EXPECT_NEAR(sent.x + c.muzzle * std::cos(a), made->position.x, 1e-3f);
    EXPECT_NEAR(sent.y + c.muzzle * std::sin(a), made->position.y, 1e-3f);
    frames(4);
    for (NetRole* role : machines()) {
      GameObject* shot = c.shot(*role);
      ASSERT_NE(nullptr, shot);
      EXPECT_EQ(nullptr, shot->owner.get());
    }
    EXPECT_EQ(c.shot(server())->objectUID, c.shot(ann)->objectUID);
    if (c.sound) {
      EXPECT_EQ(voices + 1, voicesOf(c.sound)) << "the client's; the server is silent";
    }
    int flaresAfter = 0;
    for (BasicLink* link = controller(ann)->effectLayer->firstChild; link; link = link->next)
      flaresAfter += dynamic_cast<Flare*>(static_cast<XafBase*>(link)) != nullptr;
    EXPECT_EQ(c.flares, flaresAfter - flaresBefore);
    EXPECT_EQ(static_cast<std::size_t>(c.sprays), effects.particleBursts.size() - sprays);
    if (c.sprays) {
      const auto& spray = effects.particleBursts.back();
      EXPECT_EQ(&ann, spray.role);
      EXPECT_EQ(10, spray.count);
      EXPECT_EQ(0xff40ff00u, spray.colour);
      EXPECT_FLOAT_EQ(PI, spray.spread);
    }
    frames(70);
  }
  EXPECT_TRUE(worldsIdentical());

  // At detail 0 the laser's spray is left out; its sound still plays; the arm has 8 segments.
  setDetail(0);
  const std::int32_t uid = buildTentacle<TentacleA>({}, 0.0f);
  frames(3);
  EXPECT_EQ(8, tentacleOn(ann, uid)->getArmQuad()->segmentCount);
  const std::size_t sprays = effects.particleBursts.size();
  const int voices = voicesOf(u"zap2");
  onServer([&] { tentacleOn(server(), uid)->fire(from, angle); });
  frames(4);
  EXPECT_EQ(sprays, effects.particleBursts.size());
  EXPECT_EQ(voices + 1, voicesOf(u"zap2"));
}

TEST_F(UfoTentacleTest, AShotTouchingATentacleAndTheSaucerHitsTheTentacleAndDoesNoDamage) {
  join(u"Ann");
  // The arm is built first, as a saucer's construct body builds its arms before the boss wave
  // lists the saucer: its circle comes first among the enemy circles. Its gun lies at (-30, 0),
  // its circle 16 behind, on the saucer's dome.
  const std::int32_t arm = buildTentacle<TentacleA>({-30.0f - (UfoBosses::ARM_LENGTH - 10.0f), 0.0f, 0.0f}, 0.0f);
  auto saucerUID = std::make_shared<std::int32_t>(0);
  shared([saucerUID](NetRole& role) {
    auto* saucer = new BossUfo;
    role.registerObject(saucer, 0);
    BossUfoConstructRpc(saucer).send();
    saucer->setHealth(1000);
    saucer->rpcPostReplicate();
    saucer->rpcPostConstruct();
    saucer->getNavigator()->setPlacement(Vector3f(), 0.0f, 0.0f);
    GC->enemyLayer->rpcAddChild(saucer);
    if (role.isServerRole()) *saucerUID = saucer->objectUID;
  });
  frames(3);
  const std::int32_t fired = controller(server())->waveStats.shotsImpacted;
  auto pellet = std::make_shared<std::int32_t>(0);
  shared([pellet](NetRole& role) {
    auto* shot = new BulletDefault;
    role.registerObject(shot, 0);
    shot->construct(GC, Vector3f(-38.0f, -2.0f, 0.0f), QUARTER_TURN);
    shot->rpcPostReplicate();
    shot->rpcPostConstruct();
    GC->playerShotLayer->rpcAddChild(shot);
    if (role.isServerRole()) *pellet = shot->objectUID;
  });
  frames(4);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    EXPECT_EQ(nullptr, role->findObjectOrNull(*pellet)) << "spent on the tentacle";
    EXPECT_EQ(1000, find<BossUfo>(*role, *saucerUID)->health);
    EXPECT_EQ(0, tentacleOn(*role, arm)->health);
    EXPECT_EQ(fired + 1, controller(*role)->waveStats.shotsImpacted);
  }
  EXPECT_EQ(0, voicesOfAll(u"ricochet", 3)) << "the saucer was not hit";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(UfoTentacleTest, APeersSecondConstructAndAnotherGunsFireAreMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = buildTentacle<TentacleC>({10.0f, 0.0f, 0.0f}, 1.0f);
  frames(3);
  const std::int32_t before = ann.malformedPackets;
  asRole(server(), [&] {
    UfoTentacleConstructRpc rpc(tentacleOn(server(), uid), Vector3f(), 0.0f, true);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 1, ann.malformedPackets);
  EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
  EXPECT_FALSE(tentacleOn(ann, uid)->bFirstArmSkin);

  // A fire call of a gun class names only its own class.
  asRole(server(), [&] {
    TentacleAFireRpc rpc(tentacleOn(server(), uid), Vector3f(), 0.0f);
    THEROLE->queueRPC(rpc);
  });
  frames(3);
  EXPECT_EQ(before + 2, ann.malformedPackets);
  EXPECT_TRUE(chickens.eggsOn(ann).empty());
}

}  // namespace
