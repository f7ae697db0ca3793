#pragma once
// The UFO bosses and the sphere ship for the enemy tests: a builder that adds the skins and sounds
// these bosses use and makes them as the boss wave does. Their eggs need the chickens' resources.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Chickens chickens{*this};
//     enemytest::UfoBosses ufos{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t boss = ufos.buildBoss<BossUfoA>();                 // in the enemy layer
//     WaveRun run = runWave(ufos.bossWave<BossSphereship>(2000));          // in a wave, health 2000
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "enemy/MotionBezier.h"
#include "enemy/Navigator.h"
#include "enemy/boss/BossSphereship.h"
#include "enemy/boss/BossUfo.h"
#include "enemy/boss/BossUfoA.h"
#include "enemy/boss/BossUfoB.h"
#include "enemy/boss/BossUfoC.h"
#include "enemy/boss/BossUfoD.h"
#include "enemy/boss/UfoTentacle.h"
#include "player/PlayerObject.h"
#include "support/EggTestSupport.h"

namespace enemytest {

// The UFO boss builders of a session harness's fixture: the saucers and the sphere ship made as the
// boss wave makes them, alone in the enemy layer or in a wave. Their skins and sounds are added at
// SetUp.
class UfoBosses {
 public:
  // The arm's skin, as wide as the asset list draws it.
  static constexpr int ARM_LENGTH = 256;
  static constexpr int BODY_FRAMES = 4;

  explicit UfoBosses(sessiontest::SessionHarness& harness) : enemies(harness) {
    harness.addSetUpStep([&harness] {
      addUfoBossResources(harness);
      // A saucer flies at up to 300 units a second and swings its guns on arms 246 long: the
      // clients' copies trail the server's by up to a network tick.
      harness.float16Tolerance = 1200.0f * static_cast<float>(reptest::NET_TICK);
    });
  }

  // The skins (the arm's as wide as the asset list draws it) and sounds of the UFO bosses and the
  // sphere ship.
  static void addUfoBossResources(sessiontest::SessionHarness& harness) {
    harness.addSkins(u"bossUfo", std::vector<GlyphBox>(BODY_FRAMES, GlyphBox{120, 120}));
    harness.addSkins(u"lasergun", std::vector<GlyphBox>(5, GlyphBox{48, 48}));
    harness.addSkins(u"tentacle", {GlyphBox{ARM_LENGTH, 16}, GlyphBox{ARM_LENGTH, 16}});
    harness.addSkins(u"sphereship", {GlyphBox{128, 128}});
    harness.addSounds({u"zap2", u"zap3", u"explosionBoss"});
    harness.addSounds({u"ufoEngine"}, 1);
  }

  // In a body on every machine, as the boss wave makes a boss before it adds it to its group.
  template <typename Boss>
  static Boss* makeBoss(NetRole& role) {
    return sessiontest::SessionHarness::makeReplicated<Boss>(role, [](Boss& boss) { boss.construct(); });
  }

  // A boss made as makeBoss makes it in the enemy layer, then `prepare` in the same body; its UID.
  template <typename Boss>
  std::int32_t buildBoss(const std::function<void(Boss&)>& prepare = {}) {
    return enemies.build<Boss>([](Boss& boss) { boss.construct(); }, prepare);
  }

  // A wave whose root group holds one boss made by makeBoss, its health then set to the value
  // given (the bosses' own take minutes of the scripted player's fire).
  template <typename Boss>
  static sessiontest::SessionHarness::WaveBuilder bossWave(std::int32_t health) {
    return [health](GameController&) -> Group* {
      NetRole& role = *THEROLE;
      auto* group = sessiontest::SessionHarness::makeReplicated<Group>(role, [](Group& made) { made.construct(); });
      Boss* boss = makeBoss<Boss>(role);
      boss->setHealth(health);
      group->addMember(boss);
      return group;
    };
  }

  // The path's points, the start first (a path of n points has n - 1 segments).
  static Vector3f pathPoint(const MotionBezier& step, int index) {
    const BezierSegment* segment = step.path.segments.first();
    if (index == 0) return segment->start;
    for (int i = 1; i < index; ++i) segment = static_cast<const BezierSegment*>(segment->next);
    return segment->end;
  }

  // The UIDs of a saucer's tentacles t0 first, as a machine holds them.
  static std::vector<std::int32_t> tentacleUIDs(const BossUfo& boss) {
    std::vector<std::int32_t> uids;
    for (const auto& slot : boss.tentacles) uids.push_back(slot.get() ? slot.get()->objectUID : 0);
    return uids;
  }

 private:
  Enemies enemies;
};

}  // namespace enemytest
