// The enemies' shots against a live ship in a session: the purple bolt and the zigzag shot hit a
// ship that crossed them between two updates and spare one that did not; a tapered beam's phases,
// its hits on every server tick of the damaging phase, its end with its source, and its voice; the
// thick laser hits a ship and throws its green flare on the clients even on low detail.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ChildIterator.h"
#include "core/MathUtils.h"
#include "player/BulletBeam.h"
#include "player/BulletBeamGreen.h"
#include "player/BulletBeamRed.h"
#include "player/BulletBeamYolk.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletThickLaser.h"
#include "player/BulletZigZag.h"
#include "player/PlayerObject.h"
#include "render/Flare.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "runtime/GameConfiguration.h"
#include "session/GameController.h"
#include "session/PlayerInfo.h"
#include "support/DamageProbe.h"
#include "support/SessionHarness.h"

namespace {

using sessiontest::DamageProbe;
using sessiontest::SessionHarness;

class EnemyShotTest : public SessionHarness {
 protected:
  void SetUp() override {
    SessionHarness::SetUp();
    DamageProbe::hits.clear();
    // The thick laser flies at 600 units per second; the clients trail the server by up to a tick.
    float16Tolerance = 700.0f * static_cast<float>(reptest::NET_TICK);
  }

  // The owning client steers player 0 toward the target.
  void steer(const Vector3f& target) { SessionHarness::steer(0, target); }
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
  // Returns the shot's UID.
  template <typename T, typename Construct>
  std::int32_t buildShot(Construct construct) {
    std::int32_t uid = 0;
    shared([construct, &uid](NetRole& role) {
      auto* shot = new T;
      role.registerObject(shot, 0);
      construct(*shot);
      shot->rpcPostReplicate();
      shot->rpcPostConstruct();
      GC->enemyShotLayer->rpcAddChild(shot);
      if (role.isServerRole()) uid = shot->objectUID;  // the clients run this after the call returned
    });
    return uid;
  }
  static std::vector<DamageProbe::Hit> hitsOn(const NetRole& role) {
    std::vector<DamageProbe::Hit> seen;
    for (const auto& hit : DamageProbe::hits)
      if (hit.role == &role) seen.push_back(hit);
    return seen;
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

TEST(BulletBeamCone, OpensEasingOutIsFullAcrossTheDamagingPhaseAndClosesEasingIn) {
  struct Case {
    float progress;
    float cone;  // of a widest cone of 1
    bool bDamaging;
  };
  const Case cases[] = {
      {0.0f, 0.0f, false}, {0.125f, 0.75f, false}, {0.2499f, 1.0f, false}, {0.25f, 1.0f, true}, {0.5f, 1.0f, true},
      {0.75f, 1.0f, true}, {0.875f, 0.25f, false}, {1.0f, 0.0f, false},    {1.2f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    EXPECT_NEAR(c.cone, BulletBeam::coneAngleAt(c.progress, 1.0f), 1e-3f);
    EXPECT_EQ(c.bDamaging, BulletBeam::isDamagingAt(c.progress));
  }
  EXPECT_FLOAT_EQ(0.6f * 0.75f, BulletBeam::coneAngleAt(0.125f, 0.6f));
}

TEST_F(EnemyShotTest, AGreenBeamHitsOnEveryServerTickOfItsDamagingPhaseBoundsIncludedAndItsVoiceFades) {
  joinExposed(Vector3f(300.0f, -250.0f, 0.0f));  // the ship far outside the cone
  // The firing part, and a target whose circle is listed with the ships' at the origin.
  std::int32_t source = 0;
  shared([&source](NetRole& role) {
    const std::int32_t made = DamageProbe::make(role, 0)->objectUID;
    DamageProbe::make(role, 1)->addCirclesTo(GC->playerCircles);
    if (role.isServerRole()) source = made;
  });
  frames(3);
  // Straight down at the target from 150 above it; 7.5 per second is 0.125 of progress a frame, so
  // that the ticks land exactly on 0.25 and on 0.75.
  const std::int32_t uid = buildShot<BulletBeamGreen>([source](BulletBeamGreen& beam) {
    beam.construct(THEROLE->findObjectOrNull(source), Vector3f(0.0f, 150.0f, 0.0f), -QUARTER_TURN, 0.5f, 7.5);
  });
  std::vector<float> hitAt;  // the progress of each server tick that hit
  for (int tick = 1; tick <= 8; ++tick) {
    const std::size_t before = hitsOn(server()).size();
    frame();
    EXPECT_LE(hitsOn(server()).size(), before + 1) << "one hit a tick";
    auto* beam = dynamic_cast<BulletBeam*>(server().findObjectOrNull(uid));
    if (tick == 8) {
      EXPECT_EQ(nullptr, beam) << "gone once its life is over";
      break;
    }
    ASSERT_NE(nullptr, beam);
    ASSERT_FLOAT_EQ(0.125f * static_cast<float>(tick), beam->progress);
    if (hitsOn(server()).size() > before) hitAt.push_back(beam->progress);
  }
  EXPECT_EQ((std::vector<float>{0.25f, 0.375f, 0.5f, 0.625f, 0.75f}), hitAt);
  frames(3);
  EXPECT_EQ(5u, hitsOn(client(0)).size()) << "each hit runs on every machine";
  EXPECT_EQ(PlayerObject::STATE_ALIVE, ship(server())->state);
  for (NetRole* role : machines()) EXPECT_EQ(0, enemyShotsOn(*role));
  // The client's voice rose over a quarter second and fades out as the beam goes; the server plays
  // nothing.
  std::vector<sessiontest::RecordingEffects::Voice> voices;
  for (const auto& voice : effects.voices)
    if (voice.role == &client(0)) voices.push_back(voice);
  ASSERT_EQ(2u, voices.size());
  EXPECT_TRUE(voices[0].bPlay);
  EXPECT_EQ(findSound(u"greenBeamSound"), voices[0].sound);
  EXPECT_EQ(0.25, voices[0].fade);
  EXPECT_FALSE(voices[1].bPlay);
  EXPECT_EQ(0.25, voices[1].fade);
  for (const auto& voice : effects.voices) {
    if (voice.role == &server()) {
      EXPECT_FALSE(voice.bPlay);
    }
  }
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(EnemyShotTest, ABeamWhoseSourceIsDestroyedGoesOnTheNextServerTick) {
  join(u"Ann");
  std::int32_t source = 0;
  shared([&source](NetRole& role) {
    const std::int32_t made = DamageProbe::make(role, 0)->objectUID;
    if (role.isServerRole()) source = made;
  });
  frames(3);
  struct Case {
    const char* name;
    int framesBefore;  // of a beam that lives 2 s
    bool bSource;      // constructed with a source at all
  };
  const Case cases[] = {{"red, opening", 3, true}, {"yolk, damaging", 60, true}, {"green, no source", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t from = c.bSource ? source : 0;
    auto construct = [from](BulletBeam& beam) {
      beam.construct(from ? THEROLE->findObjectOrNull(from) : nullptr, Vector3f(-300.0f, 250.0f, 0.0f), 0.0f, 0.2f,
                     0.5);
    };
    std::int32_t uid = 0;
    if (c.framesBefore == 3)
      uid = buildShot<BulletBeamRed>(construct);
    else if (c.framesBefore == 60)
      uid = buildShot<BulletBeamYolk>(construct);
    else
      uid = buildShot<BulletBeamGreen>(construct);
    auto* beam = dynamic_cast<BulletBeam*>(server().findObjectOrNull(uid));
    ASSERT_NE(nullptr, beam);
    if (c.bSource) {
      frames(c.framesBefore);
      ASSERT_FALSE(beam->bDeleted);
      onServer([&] { server().findObjectOrNull(source)->netDelete(); });
    }
    frame();
    beam = dynamic_cast<BulletBeam*>(server().findObjectOrNull(uid));
    EXPECT_TRUE(beam == nullptr || beam->bDeleted) << "gone on the first server tick without its source";
    frames(3);
    for (NetRole* role : machines()) EXPECT_EQ(0, enemyShotsOn(*role));
    if (c.bSource) {
      shared([&source](NetRole& role) {
        const std::int32_t made = DamageProbe::make(role, 0)->objectUID;
        if (role.isServerRole()) source = made;
      });
      frames(3);
    }
  }
  EXPECT_TRUE(worldsIdentical());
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
