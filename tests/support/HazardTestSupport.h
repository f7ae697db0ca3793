#pragma once
// Asteroids, comets, presents, rockets and scooters for the enemy tests: a builder that adds the
// skins (at the sizes the asset list records) and sounds these classes use and makes them in a body
// on every machine, as the wave builders do.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Hazards hazards{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t rock = hazards.buildAsteroid(0, {-450, 0, 0}, 100.0f, 0.0f, 2);
//     const std::int32_t rocket = hazards.buildRocket({-300, 100, 0}, 0.0f, 200.0f);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "enemy/Asteroid.h"
#include "enemy/Comet.h"
#include "enemy/Navigator.h"
#include "enemy/Present.h"
#include "enemy/RocketGuided.h"
#include "enemy/Scooter.h"
#include "player/Collectible.h"
#include "support/EggTestSupport.h"

namespace enemytest {

// The hazard builders of a session harness's fixture: rocks, comets, presents and guided rockets in
// the enemy layer, built in a body on every machine. Their skins and sounds (and the scooters') are
// added at SetUp.
class Hazards {
 public:
  // The recorded sizes of the art (assets/list/enemies.list).
  static constexpr int ROCK_CELL = 51;  // both rock frame sets; the rock fills the 24-unit circle
  // A fixture page of 256 holds twenty rock frames: as many as the lava rock has (the grey one has
  // forty and the road-side rock).
  static constexpr int ROCK_FRAMES = 20;
  static constexpr int COMET_WIDTH = 32;
  static constexpr int SCOOTER_FRAMES = 8;

  explicit Hazards(sessiontest::SessionHarness& harness) : harness(harness), enemies(harness) {
    harness.addSetUpStep([&harness] { addHazardResources(harness); });
  }

  // The skins and sounds of the rocks, comets, presents, rockets and scooters.
  static void addHazardResources(sessiontest::SessionHarness& harness) {
    harness.addSkins(u"asteroid", std::vector<GlyphBox>(ROCK_FRAMES, GlyphBox{ROCK_CELL, ROCK_CELL}));
    harness.addSkins(u"asteroidLava", std::vector<GlyphBox>(ROCK_FRAMES, GlyphBox{ROCK_CELL, ROCK_CELL}));
    harness.addSkins(u"comet", {GlyphBox{COMET_WIDTH, COMET_WIDTH}});
    harness.addSkins(u"cometTail", {GlyphBox{128, 32}});
    harness.addSkins(u"present", {GlyphBox{32, 32}, GlyphBox{32, 32}});
    harness.addSkins(u"rocket", {GlyphBox{20, 44}});
    harness.addSkins(u"scooter", std::vector<GlyphBox>(SCOOTER_FRAMES, GlyphBox{48, 48}));
    harness.addSounds({u"rock1", u"rock2", u"rock3", u"rock4", u"sleighBells", u"rocketSound"});
  }

  std::int32_t buildAsteroid(std::int32_t lava, Vector3f where, float speed, float angle, std::int32_t size) {
    return enemies.build<Asteroid>([=](Asteroid& rock) { rock.construct(lava, where, speed, angle, size); });
  }
  std::int32_t buildComet(Vector3f where, float speed, float angle, float scale) {
    return enemies.build<Comet>([=](Comet& comet) { comet.construct(where, speed, angle, scale); });
  }
  std::int32_t buildPresent(Vector3f where, float speed, float angle, float scale) {
    return enemies.build<Present>([=](Present& present) { present.construct(where, speed, angle, scale); });
  }
  // A guided rocket placed at the position with the heading; it aims on its first server tick.
  std::int32_t buildRocket(Vector3f where, float heading, float homingSpeed) {
    return enemies.build<RocketGuided>(
        [=](RocketGuided& rocket) { rocket.construct(homingSpeed); },
        [=](RocketGuided& rocket) { rocket.getNavigator()->setPlacement(where, heading, 0.0f); });
  }

  // The pickups of a machine's pickup layer, front to back.
  std::vector<Collectible*> pickupsOn(NetRole& role) {
    return sessiontest::SessionHarness::liveIn<Collectible>(harness.controller(role)->pickupLayer);
  }

  // `set` on the server's copy of the enemy, in server-side code (the carried table is the server's).
  void onServerObject(std::int32_t uid, const std::function<void(Enemy&)>& set) {
    harness.onServer([&] { set(*sessiontest::SessionHarness::find<Enemy>(harness.server(), uid)); });
  }

 private:
  sessiontest::SessionHarness& harness;
  Enemies enemies;
};

}  // namespace enemytest
