// Presents, guided rockets and scooters across a server and its clients: coins by the box's scale,
// the one aim of a rocket along a curve made on the server, its single explosion at the curve's
// end or at its death, trail and exhaust puffs on clients only, scooter frames by heading sector,
// every class and call registered under its name, and a peer's second construct refused.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/MathUtils.h"
#include "enemy/AsteroidCalls.h"
#include "enemy/CometCalls.h"
#include "enemy/Group.h"
#include "enemy/MotionBezier.h"
#include "enemy/PresentCalls.h"
#include "enemy/RocketCalls.h"
#include "enemy/ScooterCalls.h"
#include "player/CollectibleCoin.h"
#include "player/PlayerObject.h"
#include "render/BlenderCamera.h"
#include "render/ContextBlender.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"
#include "render/SpriteParticle.h"
#include "render/Texture.h"
#include "session/GameController.h"
#include "support/HazardTestSupport.h"

namespace {

// Fixture that each test gets fresh. The three helpers hold a reference to the harness itself, so
// they build and hit objects in the same server and clients that the tests step with frame() and
// compare with worldsIdentical().
class RocketTest : public sessiontest::SessionHarness {
 protected:
  enemytest::Enemies enemies{*this};
  enemytest::Chickens chickens{*this};
  enemytest::Hazards hazards{*this};

  // The curve a machine's rocket flies: its Navigator's queued step, or the step it finished.
  static MotionBezier* curveOf(RocketGuided& rocket) {
    // Looks first at the step the Navigator is on, then at the first entry of its finished steps,
    // so a test can still read the curve once the flight has moved past it. Gives null when
    // neither is a MotionBezier, hence the ASSERT_NE on the result before use.
    Navigator* own = rocket.getNavigator();
    if (auto* queued = dynamic_cast<MotionBezier*>(own->getCurrentStep())) return queued;
    XafBase* done = own->doneSteps.get();
    return done ? dynamic_cast<MotionBezier*>(static_cast<XafBase*>(done->firstChild)) : nullptr;
  }
  // A machine's explosions so far: the bang, the darker and the lighter smoke, and the shake.
  struct Explosions {
    // The smoke counts and the shake belong to the machine asked about, but bangs comes from
    // voicesOf, which takes no role and so covers all machines together. Tests therefore compare
    // against a reading taken earlier, not against zero.
    int bangs, dark, light;
    float shake;
  };
  Explosions explosionsOn(NetRole& role) {
    Explosions seen{voicesOf(u"explosionMedium"), 0, 0, 0.0f};
    for (SmokeBurst* smoke : liveIn<SmokeBurst>(controller(role)->effectLayer)) {
      // A burst is told apart by the colour of its first particle only, so one explosion adds one
      // to dark and one to light however many particles each burst holds.
      const auto* first = static_cast<Renderable*>(smoke->firstChild);
      // A burst without particles has no colour to read and counts as neither kind.
      if (!first) continue;
      // Their alpha fades with their age.
      seen.dark += (first->color.argb & 0xffffffu) == 0x606060u;
      seen.light += (first->color.argb & 0xffffffu) == 0xa0a0a0u;
    }
    seen.shake = controller(role)->worldContext->getBlenderCamera()->shakeAmplitude;
    return seen;
  }
  // Steps the world until the server's first ship is alive with its shield gone, so the aiming
  // test starts from a ship that has finished its arrival. The ASSERT needs a void function, and a
  // failure returns from this helper only.
  void untilShipUnshielded() {
    ASSERT_TRUE(
        runUntil([&] { return ship(server())->state == PlayerObject::STATE_ALIVE && !ship(server())->isShielded(); }));
  }
};

TEST_F(RocketTest, PresentsCarryCoinsByScaleAndSpinWithTheirBowOnClients) {
  struct Coins {
    float scale;
    std::int32_t coins;
  };
  // The expected counts fit five coins per unit of scale, rounded down and held within 1 to 5: 0.5
  // gives 2.5 and so 2, 0.9 gives 4.5 and so 4, 0.1 is lifted to 1 and 2.0 is cut to 5. NaN must
  // give the lowest count.
  for (const Coins& c :
       {Coins{0.1f, 1}, Coins{0.25f, 1}, Coins{0.5f, 2}, Coins{0.9f, 4}, Coins{1.0f, 5}, Coins{2.0f, 5}, Coins{NAN, 1}})
    EXPECT_EQ(c.coins, Present::coinsAt(c.scale)) << "scale " << c.scale;

  Client& ann = join(u"Ann");
  // Two scales on either side of 1 show that both the hit circle and the coin count follow the
  // scale.
  const std::int32_t small = hazards.buildPresent(Vector3f(-100.0f, 100.0f, 0.0f), 30.0f, -QUARTER_TURN, 0.5f);
  const std::int32_t large = hazards.buildPresent(Vector3f(100.0f, 100.0f, 0.0f), 30.0f, -QUARTER_TURN, 2.0f);
  frames(20);
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    auto* box = find<Present>(*role, small);
    EXPECT_EQ(u"_1f838ac1", box->getClass()->getName());
    EXPECT_EQ(100, box->health);
    EXPECT_EQ(1000, box->basePoints);
    EXPECT_EQ(Vector3f(0.0f, 10.0f, 0.0f), box->getCircle(0)->offset);
    // The radius is 48 per unit of scale: 48 * 0.5 = 24 here, and 48 * 2 = 96 for the large box.
    EXPECT_FLOAT_EQ(24.0f, box->getCircle(0)->radius);
    EXPECT_FLOAT_EQ(96.0f, find<Present>(*role, large)->getCircle(0)->radius);
    EXPECT_EQ(1.0f, box->carriedChance[Enemy::CARRIED_COIN_RANDOM]);
    // This is coinsAt(0.5); the large box below carries coinsAt(2.0), which is capped at 5.
    EXPECT_EQ(2, box->carriedCount[Enemy::CARRIED_COIN_RANDOM]);
    EXPECT_EQ(5, find<Present>(*role, large)->carriedCount[Enemy::CARRIED_COIN_RANDOM]);
    EXPECT_FLOAT_EQ(1.0f / 60.0f, box->carriedChance[Enemy::CARRIED_ATOM]);
    EXPECT_FLOAT_EQ(1.0f / 30.0f, box->carriedChance[Enemy::CARRIED_GIFT]);
    // Only the alpha byte is fixed, so the box must be opaque; its remaining colour is read from
    // the box itself further down.
    EXPECT_EQ(0xffu, box->color.argb >> 24);
    EXPECT_EQ(findSkin(u"present:1"), box->bow.pSkin);
  }
  // The clients spin the box and carry the bow along with it.
  auto* box = find<Present>(ann, small);
  EXPECT_EQ(box->position, box->bow.position);
  EXPECT_EQ(box->rotation, box->bow.rotation);
  EXPECT_EQ(box->scale, box->bow.scale);
  const float turned = box->rotation.z;
  frames(30);
  // Thirty frames are half a second, so a spin of at least 0.25 per second turns the box by 0.125
  // or more. The absolute value allows either direction, and the 1e-4 absorbs rounding.
  EXPECT_GE(std::fabs(box->rotation.z - turned), 0.25f * 0.5f - 1e-4f);
  EXPECT_TRUE(worldsIdentical());

  // Shot down, the small box drops its two coins on every machine, in smoke of its own colour.
  hazards.onServerObject(small, [](Enemy& present) {
    // With the chances of an atom and a gift at zero, chance cannot add a pickup, and the count of
    // exactly two coins below holds on every run.
    present.carriedChance[Enemy::CARRIED_ATOM] = present.carriedChance[Enemy::CARRIED_GIFT] = 0.0f;
  });
  // Read now, because the hit removes the box and its smoke must be compared with this colour
  // afterwards.
  const std::uint32_t colour = box->color.argb;
  // 1000 is well above the box's health of 100, so one hit is enough.
  enemies.hit(small, 0, 1000);
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_TRUE(goneFrom(*role, small));
    ASSERT_EQ(2u, hazards.pickupsOn(*role).size());
    for (Collectible* coin : hazards.pickupsOn(*role)) EXPECT_NE(nullptr, dynamic_cast<CollectibleCoin*>(coin));
  }
  const auto smoke = liveIn<SmokeBurst>(controller(ann)->effectLayer);
  ASSERT_EQ(1u, smoke.size());
  EXPECT_EQ(colour, static_cast<Renderable*>(smoke[0]->firstChild)->color.argb);
  EXPECT_TRUE(liveIn<SmokeBurst>(controller(server())->effectLayer).empty());
  EXPECT_EQ(1, voicesOf(u"sleighBells"));

  // Off screen a present follows the rocks' rule.
  const std::int32_t fallingIn = hazards.buildPresent(Vector3f(0.0f, 300.0f, 0.0f), 30.0f, -QUARTER_TURN, 1.0f);
  const std::int32_t fallenOut = hazards.buildPresent(Vector3f(0.0f, -320.0f, 0.0f), 30.0f, -QUARTER_TURN, 1.0f);
  frame();
  EXPECT_FALSE(goneFrom(server(), fallingIn));
  EXPECT_TRUE(goneFrom(server(), fallenOut));
  frames(3);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, AGuidedRocketAimsOnceAtAShipAlongACurveThatOvershootsAndThenExplodes) {
  Client& ann = join(u"Ann");
  untilShipUnshielded();
  // The ship gets 90 frames to reach its place before its position is taken as the target, so the
  // rocket aims at a known point.
  steer(0, Vector3f(-200.0f, -150.0f, 0.0f));
  frames(90);
  const Vector3f target = ship(server())->position;
  const Explosions before = explosionsOn(ann);
  // Heading half a turn, the rocket leaves to the left at 250 units a second, which is why the
  // curve's start tangent is expected along negative x.
  const std::int32_t uid = hazards.buildRocket(Vector3f(300.0f, 150.0f, 0.0f), FULL_TURN / 2.0f, 250.0f);
  // Gives the server time to aim and the curve time to reach the client before the ship is sent
  // elsewhere.
  frames(3);
  // The ship flies off at once: the rocket does not follow.
  steer(0, Vector3f(200.0f, -150.0f, 0.0f));
  // Unit vector from the launch point to the ship's old place. For a ship at exactly (-200, -150)
  // it is about (-0.857, -0.514), so the curve should end near (-285.7, -201.4) with an end
  // tangent near (-171.5, -102.9).
  const Vector3f approach = (target - Vector3f(300.0f, 150.0f, 0.0f)).getNormalized();
  for (NetRole* role : machines()) {
    SCOPED_TRACE(role->isServerRole() ? "server" : "client");
    auto* rocket = find<RocketGuided>(*role, uid);
    EXPECT_EQ(u"_86bb21da", rocket->getClass()->getName());
    // The server and the client must both have the aim settled by now; a flag still pending could
    // lead to a second curve towards the ship's new place.
    EXPECT_FALSE(rocket->bAimPending);
    EXPECT_FLOAT_EQ(250.0f, rocket->homingSpeed);
    MotionBezier* curve = curveOf(*rocket);
    ASSERT_NE(nullptr, curve);
    EXPECT_FLOAT_EQ(250.0f, curve->speed);
    EXPECT_FALSE(curve->bIsRate);
    ASSERT_EQ(1, curve->path.getSegmentCount());
    const BezierSegment* segment = curve->path.segments.first();
    // Sent as 16-bit floats: within their step.
    EXPECT_NEAR(300.0f, segment->start.x, 0.25f);
    EXPECT_NEAR(150.0f, segment->start.y, 0.25f);
    EXPECT_NEAR(-200.0f, segment->startTangent.x, 0.25f) << "it leaves along its heading";
    EXPECT_NEAR(0.0f, segment->startTangent.y, 0.25f);
    EXPECT_NEAR(target.x + 100.0f * approach.x, segment->end.x, 0.25f) << "100 past the ship";
    EXPECT_NEAR(target.y + 100.0f * approach.y, segment->end.y, 0.25f);
    EXPECT_NEAR(200.0f * approach.x, segment->endTangent.x, 0.25f);
    EXPECT_NEAR(200.0f * approach.y, segment->endTangent.y, 0.25f);
  }
  EXPECT_TRUE(worldsIdentical());

  // It flies the one curve to its end, where it explodes once, seen and heard on the client.
  const Vector3f end = curveOf(*find<RocketGuided>(server(), uid))->path.segments.first()->end;
  Vector3f last;
  ASSERT_TRUE(runUntil([&] {
    // Keeps the newest position at each check, because once goneFrom is true there is no rocket
    // left to ask.
    if (auto* rocket = find<RocketGuided>(server(), uid)) last = rocket->position;
    return goneFrom(server(), uid);
  }));
  // The last position seen may be one frame short of the end: 250 / 60 is about 4.2 units, plus
  // half a unit of slack.
  EXPECT_LT(last.distance(end), 250.0f / 60.0f + 0.5f) << "exploded at the curve's end";
  // The client learns of the explosion after the server, so it gets a few frames to catch up
  // before it is counted.
  frames(6);
  EXPECT_TRUE(goneFrom(ann, uid));
  const Explosions after = explosionsOn(ann);
  EXPECT_EQ(before.bangs + 1, after.bangs);
  EXPECT_EQ(before.dark + 1, after.dark);
  EXPECT_EQ(before.light + 1, after.light);
  EXPECT_EQ(0.06f, after.shake);
  EXPECT_EQ(0, explosionsOn(server()).dark);
  EXPECT_EQ(0.0f, explosionsOn(server()).shake);
  // Running out of curve must give neither a kill nor a pickup, unlike the shot-down rocket in the
  // later test.
  EXPECT_EQ(0, controller(server())->waveStats.enemiesKilled) << "the end of the curve is no kill";
  EXPECT_TRUE(hazards.pickupsOn(server()).empty());
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, WithNoPlayerToAimAtARocketAimsAtTheCentre) {
  // Starts away from the origin, so that a result of zero can only come from server_findTarget and
  // not from the initial value.
  Vector3f target(1.0f, 1.0f, 0.0f);
  onServer([&] { target = RocketGuided::server_findTarget(); });
  EXPECT_EQ(Vector3f(), target);
  join(u"Ann");
  frames(3);
  onServer([&] { target = RocketGuided::server_findTarget(); });
  EXPECT_EQ(ship(server())->position, target) << "the one player's ship";
}

TEST_F(RocketTest, ARocketShotDownExplodesOnceWhicheverOfItsDeathAndItsCurvesEndComesFirst) {
  Client& ann = join(u"Ann");
  // Shot down on its way: points, its coin and one explosion; its curve's end never comes.
  const std::int32_t uid = hazards.buildRocket(Vector3f(-300.0f, 200.0f, 0.0f), 0.0f, 100.0f);
  frames(20);
  EXPECT_EQ(100, find<RocketGuided>(ann, uid)->health);
  const Explosions before = explosionsOn(ann);
  enemies.hit(uid, 0, 1000);
  frames(3);
  for (NetRole* role : machines()) {
    EXPECT_TRUE(goneFrom(*role, uid));
    EXPECT_EQ(2500, player(*role, 0)->score);
    ASSERT_EQ(1u, hazards.pickupsOn(*role).size());
    EXPECT_NE(nullptr, dynamic_cast<CollectibleCoin*>(hazards.pickupsOn(*role)[0]));
  }
  EXPECT_EQ(before.dark + 1, explosionsOn(ann).dark);
  EXPECT_EQ(before.light + 1, explosionsOn(ann).light);
  // Another second and a half, to catch an explosion that arrives late.
  frames(90);
  EXPECT_EQ(before.bangs + 1, explosionsOn(ann).bangs) << "and no second one";
  EXPECT_TRUE(worldsIdentical());

  // The curve's end and a fatal hit in one frame: still one explosion.
  setPlanet(3);
  const std::int32_t second = hazards.buildRocket(Vector3f(-300.0f, 0.0f, 0.0f), 0.0f, 100.0f);
  frames(5);
  EXPECT_EQ(500, find<RocketGuided>(ann, second)->health) << "100 + 200 per planet after the first";
  const Explosions again = explosionsOn(ann);
  // Stands in for the curve's end: the rocket explodes and is marked deleted, and no frame runs
  // before the hit below. The death thus meets a rocket that has already exploded and must not add
  // a second bang or second smoke.
  onServer([&] {
    auto* rocket = find<RocketGuided>(server(), second);
    rocket->explode();
    rocket->bDeleted = true;
  });
  enemies.hit(second, 0, 1000);
  frames(3);
  EXPECT_TRUE(goneFrom(ann, second));
  EXPECT_EQ(again.bangs + 1, explosionsOn(ann).bangs);
  EXPECT_EQ(again.dark + 1, explosionsOn(ann).dark);
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, TrailPuffsComeEveryTwentiethOfASecondOnClientsOnlyAndTheLaunchIsHeardOnce) {
  Client& ann = join(u"Ann");
  // At 60 units a second the rocket moves one unit a frame, which keeps the distances checked
  // below easy to follow.
  const std::int32_t uid = hazards.buildRocket(Vector3f(-300.0f, 0.0f, 0.0f), QUARTER_TURN, 60.0f);
  frames(6);
  // The newest puff comes first in the layer; each leaves from where the rocket has flown to.
  auto newestPuff = [&]() -> const SpriteParticle* {
    // Looks only at the front of the back layer; the result is null when that is not an
    // ExplosionBurst.
    auto* burst = dynamic_cast<ExplosionBurst*>(static_cast<XafBase*>(controller(ann)->backEffectLayer->firstChild));
    return burst ? static_cast<const SpriteParticle*>(burst->firstChild) : nullptr;
  };
  int puffs = 0;
  Vector3f lastStart;
  for (int i = 0; i < 60; ++i) {
    frame();
    const SpriteParticle* puff = newestPuff();
    // A puff counts as new when its starting point differs from the last one seen. The rocket
    // moves all the time, so two puffs do not share a start, while one puff seen over several
    // frames counts once.
    if (puff && puff->start != lastStart) ++puffs, lastStart = puff->start;
  }
  // One puff each 0.05 seconds is one in three frames, so 20 in 60 frames; the tolerance covers
  // where in that rhythm the loop begins.
  EXPECT_NEAR(20, puffs, 1) << "in one second";
  EXPECT_EQ(0, countIn<ExplosionBurst>(controller(server())->backEffectLayer)) << "the server makes none";
  auto* rocket = find<RocketGuided>(ann, uid);
  EXPECT_EQ(1, voicesOf(u"rocketSound"));
  EXPECT_FALSE(rocket->bLaunchSoundPending);
  // 25 units behind the rocket (which flies a unit a frame), blown backwards.
  const SpriteParticle* particle = newestPuff();
  ASSERT_NE(nullptr, particle);
  const float heading = rocket->getNavigator()->outAngle;
  const Vector3f behind = rocket->position - Vector3f(std::cos(heading), std::sin(heading), 0.0f) * 25.0f;
  // The newest puff can be up to three frames old, and the rocket has flown about a unit in each
  // of them since; 3.5 allows for that.
  EXPECT_LT(particle->start.distance(behind), 3.5f);
  EXPECT_EQ(0xffff8080u, particle->color.argb);
  EXPECT_FLOAT_EQ(rocket->getNavigator()->outAngle, rocket->rotation.z) << "the client turns it with its path";
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, AClientJoiningMidFlightShowsTheSameRocketOnTheSameCurve) {
  Client& ann = join(u"Ann");
  const std::int32_t uid = hazards.buildRocket(Vector3f(350.0f, 200.0f, 0.0f), FULL_TURN / 2.0f, 80.0f);
  // The rocket is about 80 units along its way when Ben joins, so he cannot have seen its launch.
  frames(60);
  Client& ben = join(u"Ben");
  frames(3);
  auto* theirs = find<RocketGuided>(ben, uid);
  ASSERT_NE(nullptr, theirs);
  MotionBezier* curve = curveOf(*theirs);
  ASSERT_NE(nullptr, curve);
  const BezierSegment* mine = curveOf(*find<RocketGuided>(server(), uid))->path.segments.first();
  const BezierSegment* seen = curve->path.segments.first();
  // Compared exactly and not within the 16-bit step: a late client must hold the very numbers the
  // server flies by, or the two paths would part.
  EXPECT_EQ(mine->start, seen->start);
  EXPECT_EQ(mine->end, seen->end);
  EXPECT_EQ(mine->endTangent, seen->endTangent);
  EXPECT_FLOAT_EQ(80.0f, theirs->homingSpeed);
  // The rocket flies 80 / 60, about 1.3 units a frame, so this allows Ben a lag of roughly one
  // frame.
  EXPECT_NEAR(find<RocketGuided>(server(), uid)->position.x, theirs->position.x, 2.0f);
  EXPECT_TRUE(worldsIdentical());
  // Both see it explode at the end, once.
  const int bangs = voicesOf(u"explosionMedium");
  ASSERT_TRUE(runUntil([&] { return goneFrom(ann, uid) && goneFrom(ben, uid); }, 1200));
  // Two more, because each of the two clients plays its own bang and voicesOf counts them
  // together.
  EXPECT_EQ(bangs + 2, voicesOf(u"explosionMedium"));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, ScootersShowTheFrameOfTheirHeadingSectorAndPuffExhaustOnClients) {
  struct Sector {
    float heading;
    std::int32_t frame;
  };
  // A sector is 40 degrees. Sectors 0 to 7 show the frame of the same number; the ninth, where 8.5
  // falls, has no frame of its own and wraps round to 0. NaN must also give a valid frame.
  constexpr float sector = FULL_TURN / 9.0f;  // eight frames, nine sectors
  for (const Sector& c : {Sector{0.0f, 0}, Sector{sector * 0.99f, 0}, Sector{sector * 1.01f, 1},
                          Sector{sector * 7.5f, 7}, Sector{sector * 8.5f, 0}, Sector{NAN, 0}})
    EXPECT_EQ(c.frame, Scooter::frameOf(c.heading, 8)) << "heading " << c.heading;

  Client& ann = join(u"Ann");
  // Made by name, as nothing of the game makes one; its construct reached by class.
  auto uidOf = std::make_shared<std::int32_t>(0);
  shared([uidOf](NetRole& role) {
    auto* scooter = RuntimeClassManager::getInstance()->createByName<XafBase>(u"_e427e1bf");
    ASSERT_NE(nullptr, dynamic_cast<Scooter*>(scooter));
    // Registered first so that the object has its id before the construct names it as target. The
    // replicate and construct follow-ups come next, and only then does the scooter join the enemy
    // layer.
    role.registerObject(scooter, 0);
    std::unique_ptr<RPC> construct(RuntimeClassManager::getInstance()->createByName<RPC>(u"_06f85967"));
    ASSERT_NE(nullptr, construct);
    construct->target = scooter;
    construct->send();
    scooter->rpcPostReplicate();
    scooter->rpcPostConstruct();
    // 2.5 sectors are 100 degrees, the middle of sector 2: up the screen, and clear of the borders
    // where rounding could change the frame.
    static_cast<Scooter*>(scooter)->getNavigator()->setPlacement(Vector3f(0.0f, 0.0f, 0.0f), sector * 2.5f, 0.0f);
    GC->enemyLayer->rpcAddChild(scooter);
    // Only the server's id is kept, and it serves to find the scooter on every machine.
    if (role.isServerRole()) *uidOf = scooter->objectUID;
  });
  const std::int32_t uid = *uidOf;
  frames(30);
  for (NetRole* role : machines()) {
    auto* scooter = find<Scooter>(*role, uid);
    ASSERT_NE(nullptr, scooter);
    EXPECT_EQ(100, scooter->health);
    EXPECT_EQ(1000, scooter->basePoints);
    EXPECT_EQ(Vector3f(0.0f, -8.0f, 0.0f), scooter->getCircle(0)->offset);
    EXPECT_EQ(16.0f, scooter->getCircle(0)->radius);
    // The heading of 100 degrees shows only in the chosen frame; the sprite itself must not be
    // turned.
    EXPECT_EQ(0.0f, scooter->rotation.z) << "it rides upright";
  }
  auto* scooter = find<Scooter>(ann, uid);
  EXPECT_EQ(findSkin(u"scooter:2"), scooter->pSkin);
  // Heading up the screen, its puffs lie in front of everything; heading down, behind.
  const int front = countIn<SmokeBurst>(controller(ann)->effectLayer);
  // Half a second at one puff in three frames gives 10.
  EXPECT_NEAR(10, front, 1);
  EXPECT_EQ(0, countIn<SmokeBurst>(controller(server())->effectLayer));
  shared([uid](NetRole& role) {
    // 6.5 sectors are 260 degrees, which is down the screen and the middle of sector 6.
    find<Scooter>(role, uid)->getNavigator()->setPlacement(Vector3f(0.0f, 0.0f, 0.0f), sector * 6.5f, 0.0f);
  });
  frames(30);
  EXPECT_EQ(findSkin(u"scooter:6"), scooter->pSkin);
  // Not an exact count: puffs made earlier may still be fading here, but no new ones may join
  // them.
  EXPECT_LE(countIn<SmokeBurst>(controller(ann)->effectLayer), front) << "none in front any more";
  EXPECT_NEAR(10, countIn<SmokeBurst>(controller(ann)->backEffectLayer), 1);
  EXPECT_EQ(0, countIn<SmokeBurst>(controller(server())->backEffectLayer));
  EXPECT_TRUE(worldsIdentical());
}

TEST_F(RocketTest, EveryClassAndCallIsRegisteredUnderItsName) {
  struct Registered {
    const char16_t* name;
    // Records are compared by address, so the name must lead to the very record that staticClass()
    // returns, not just to an equal one.
    const RuntimeClass* record;
    const RuntimeClass* parent;
  };
  // When a class or call is added, its row needs the direct parent: RocketGuided stands under
  // Rocket, not Enemy, and the calls stand directly under RPC.
  const Registered table[] = {
      {u"_a71ad4fb", &Asteroid::staticClass(), &Enemy::staticClass()},
      {u"_04fb24f8", &Comet::staticClass(), &Enemy::staticClass()},
      {u"_1f838ac1", &Present::staticClass(), &Enemy::staticClass()},
      {u"_c757c1a8", &Rocket::staticClass(), &Enemy::staticClass()},
      {u"_86bb21da", &RocketGuided::staticClass(), &Rocket::staticClass()},
      {u"_e427e1bf", &Scooter::staticClass(), &Enemy::staticClass()},
      {u"_9af6a423", &AsteroidConstructRpc::staticClass(), &RPC::staticClass()},
      {u"_eeb19941", &AsteroidOnDeathRpc::staticClass(), &RPC::staticClass()},
      {u"_1e782ee0", &CometConstructRpc::staticClass(), &RPC::staticClass()},
      {u"_cde750be", &CometOnDeathRpc::staticClass(), &RPC::staticClass()},
      {u"_ae74ace9", &PresentConstructRpc::staticClass(), &RPC::staticClass()},
      {u"_ef6ab887", &PresentOnDeathRpc::staticClass(), &RPC::staticClass()},
      {u"_25d86410", &RocketConstructRpc::staticClass(), &RPC::staticClass()},
      {u"_947ad47f", &RocketExplodeRpc::staticClass(), &RPC::staticClass()},
      {u"_745879ee", &RocketOnDeathRpc::staticClass(), &RPC::staticClass()},
      {u"_6953e5c2", &RocketGuidedConstructRpc::staticClass(), &RPC::staticClass()},
      {u"_06f85967", &ScooterConstructRpc::staticClass(), &RPC::staticClass()},
  };
  for (const Registered& r : table) {
    SCOPED_TRACE(r.record->classID);
    EXPECT_EQ(r.record, RuntimeClassManager::getInstance()->findByName(r.name));
    EXPECT_EQ(r.parent, r.record->parent);
  }
}

TEST_F(RocketTest, APeersSecondConstructOfAnyOfTheseIsMalformed) {
  Client& ann = join(u"Ann");
  const std::int32_t rock = hazards.buildAsteroid(0, Vector3f(), 10.0f, 0.0f, 0);
  const std::int32_t comet = hazards.buildComet(Vector3f(), 10.0f, 0.0f, 1.0f);
  const std::int32_t present = hazards.buildPresent(Vector3f(), 10.0f, 0.0f, 1.0f);
  const std::int32_t rocket = hazards.buildRocket(Vector3f(), 0.0f, 10.0f);
  // Unlike the hazards above, the plain rocket and the scooter are built through the general
  // helper, with a construct that takes no arguments.
  const std::int32_t plain = enemies.build<Rocket>([](Rocket& r) { r.construct(); });
  const std::int32_t scooter = enemies.build<Scooter>([](Scooter& s) { s.construct(); });
  frames(3);
  // One repeat construct: make builds a new call for an object that already went through its first
  // construct, and uid says which object.
  struct Again {
    const char* what;
    std::function<RPC*(XafBase*)> make;
    std::int32_t uid;
  };
  const Again cases[] = {
      {"asteroid", [](XafBase* t) { return new AsteroidConstructRpc(t, 0, Vector3f(), 10.0f, 0.0f, 0); }, rock},
      {"comet", [](XafBase* t) { return new CometConstructRpc(t, Vector3f(), 10.0f, 0.0f, 1.0f); }, comet},
      {"present", [](XafBase* t) { return new PresentConstructRpc(t, Vector3f(), 10.0f, 0.0f, 1.0f); }, present},
      {"guided rocket", [](XafBase* t) { return new RocketGuidedConstructRpc(t, 10.0f); }, rocket},
      {"rocket", [](XafBase* t) { return new RocketConstructRpc(t); }, plain},
      {"scooter", [](XafBase* t) { return new ScooterConstructRpc(t); }, scooter},
  };
  for (const Again& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so every repeated construct must add exactly one malformed packet
    // of its own.
    const std::int32_t before = ann.malformedPackets;
    // THEROLE must be the server while the call is built and queued, so that it goes out to Ann as
    // the server's own. The call is queued directly and freed when the lambda ends.
    asRole(server(), [&] {
      std::unique_ptr<RPC> rpc(c.make(server().findObjectOrNull(c.uid)));
      THEROLE->queueRPC(*rpc);
    });
    frames(3);
    EXPECT_EQ(before + 1, ann.malformedPackets);
    // A refused construct must not use up object ids on the client, or objects made later would
    // get different ids on the two machines.
    EXPECT_EQ(server().nextObjectUID, ann.nextObjectUID);
  }
}

TEST_F(RocketTest, AWaveOfRocksACometAPresentAndARocketPlaysAlikeOnServerAndClient) {
  join(u"Ann");
  setPlanet(1, 0.5f);
  WaveRun run = runWave([](GameController&) {
    auto* group = new Group;
    // The group is registered, constructed and taken through both follow-ups before it gets
    // members; each member goes through the same steps before addMember.
    THEROLE->registerObject(group, 0);
    group->construct();
    group->rpcPostReplicate();
    group->rpcPostConstruct();
    auto join = [group](Enemy* member) {
      member->rpcPostReplicate();
      member->rpcPostConstruct();
      group->addMember(member);
    };
    for (std::int32_t size = 0; size < Asteroid::SIZE_COUNT; ++size) {
      auto* rock = new Asteroid;
      THEROLE->registerObject(rock, 0);
      // The rocks start at x = -200, -50 and 100, just above the screen and heading down, with the
      // first argument alternating 0, 1, 0.
      rock->construct(size % 2, Vector3f(-200.0f + 150.0f * static_cast<float>(size), 290.0f, 0.0f), 40.0f,
                      -QUARTER_TURN, size);
      join(rock);
    }
    auto* comet = new Comet;
    THEROLE->registerObject(comet, 0);
    comet->construct(Vector3f(250.0f, -290.0f, 0.0f), 50.0f, QUARTER_TURN, 0.3f);
    join(comet);
    auto* present = new Present;
    THEROLE->registerObject(present, 0);
    present->construct(Vector3f(60.0f, 300.0f, 0.0f), 40.0f, -QUARTER_TURN, 0.6f);
    join(present);
    auto* rocket = new RocketGuided;
    THEROLE->registerObject(rocket, 0);
    rocket->construct(150.0f);
    join(rocket);
    // The guided rocket's construct takes only a speed, so its place at the left and its heading
    // to the right are set through its Navigator.
    rocket->getNavigator()->setPlacement(Vector3f(-420.0f, 100.0f, 0.0f), 0.0f, 0.0f);
    return group;
  });
  EXPECT_TRUE(run.bEnded) << run.firstDifference;
  EXPECT_TRUE(run.firstDifference.empty()) << run.firstDifference;
  const Stats& onServer = controller(server())->waveStats;
  // Three rocks, one for each size, plus the comet, the present and the rocket.
  EXPECT_EQ(6, onServer.enemiesSpawned);
  EXPECT_GT(onServer.enemiesKilled, 0) << "the player shot something down";
  // How many the player hits is not fixed, so the test asks only for at least one kill and the
  // same number on both machines.
  EXPECT_EQ(onServer.enemiesKilled, controller(client(0))->waveStats.enemiesKilled);
  // Holds whether the rocket was shot down or reached the end of its curve, since either way it
  // explodes once.
  EXPECT_EQ(1, voicesOf(u"explosionMedium")) << "the rocket exploded once, on the client";
}

}  // namespace
