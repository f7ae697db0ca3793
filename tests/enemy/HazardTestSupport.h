#pragma once
// Asteroids, comets, presents, rockets and scooters for the enemy tests: the egg harness with the
// skins (at the sizes the asset list records) and sounds these classes use, and builders that make
// them in a body on every machine, as the wave builders do.
//
//   class MyTest : public enemytest::HazardHarness {};
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t rock = buildAsteroid(0, {-450, 0, 0}, 100.0f, 0.0f, 2);
//     const std::int32_t rocket = buildRocket({-300, 100, 0}, 0.0f, 200.0f);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EggTestSupport.h"
#include "enemy/Asteroid.h"
#include "enemy/Comet.h"
#include "enemy/Navigator.h"
#include "enemy/Present.h"
#include "enemy/RocketGuided.h"
#include "enemy/Scooter.h"
#include "player/Collectible.h"

namespace enemytest {

class HazardHarness : public EggHarness {
 protected:
  // The recorded sizes of the art (assets/list/enemies.list).
  static constexpr int ROCK_CELL = 51;  // both rock frame sets; the rock fills the 24-unit circle
  // A fixture page of 256 holds twenty rock frames: as many as the lava rock has (the grey one has
  // forty and the road-side rock).
  static constexpr int ROCK_FRAMES = 20;
  static constexpr int COMET_WIDTH = 32;
  static constexpr int SCOOTER_FRAMES = 8;

  void SetUp() override {
    EggHarness::SetUp();
    addHazardResources(*this);
  }

 public:
  // The skins and sounds of the rocks, comets, presents, rockets and scooters.
  static void addHazardResources(SessionHarness& harness) {
    harness.addSkins(u"asteroid", std::vector<GlyphBox>(ROCK_FRAMES, GlyphBox{ROCK_CELL, ROCK_CELL}));
    harness.addSkins(u"asteroidLava", std::vector<GlyphBox>(ROCK_FRAMES, GlyphBox{ROCK_CELL, ROCK_CELL}));
    harness.addSkins(u"comet", {GlyphBox{COMET_WIDTH, COMET_WIDTH}});
    harness.addSkins(u"cometTail", {GlyphBox{128, 32}});
    harness.addSkins(u"present", {GlyphBox{32, 32}, GlyphBox{32, 32}});
    harness.addSkins(u"rocket", {GlyphBox{20, 44}});
    harness.addSkins(u"scooter", std::vector<GlyphBox>(SCOOTER_FRAMES, GlyphBox{48, 48}));
    harness.addSounds({u"rock1", u"rock2", u"rock3", u"rock4", u"sleighBells", u"rocketSound"});
  }

 protected:
  // Something of the class built in a body on every machine by `make` (which constructs it), then
  // post-replicated, post-constructed, given to `place` and added to the enemy layer; its UID.
  template <typename T>
  std::int32_t build(const std::function<void(T&)>& make, const std::function<void(T&)>& place = {}) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      auto* object = new T;
      role.registerObject(object, 0);
      make(*object);
      object->rpcPostReplicate();
      object->rpcPostConstruct();
      if (place) place(*object);
      GC->enemyLayer->rpcAddChild(object);
      if (role.isServerRole()) *uid = object->objectUID;
    });
    return *uid;
  }

  std::int32_t buildAsteroid(std::int32_t lava, Vector3f where, float speed, float angle, std::int32_t size) {
    return build<Asteroid>([=](Asteroid& rock) { rock.construct(lava, where, speed, angle, size); });
  }
  std::int32_t buildComet(Vector3f where, float speed, float angle, float scale) {
    return build<Comet>([=](Comet& comet) { comet.construct(where, speed, angle, scale); });
  }
  std::int32_t buildPresent(Vector3f where, float speed, float angle, float scale) {
    return build<Present>([=](Present& present) { present.construct(where, speed, angle, scale); });
  }
  // A guided rocket placed at the position with the heading; it aims on its first server tick.
  std::int32_t buildRocket(Vector3f where, float heading, float homingSpeed) {
    return build<RocketGuided>(
        [=](RocketGuided& rocket) { rocket.construct(homingSpeed); },
        [=](RocketGuided& rocket) { rocket.getNavigator()->setPlacement(where, heading, 0.0f); });
  }

  // The live objects of the class in a machine's layer, front to back.
  template <typename T>
  static std::vector<T*> liveIn(XafBase* layer) {
    std::vector<T*> found;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
      if (auto* object = dynamic_cast<T*>(static_cast<XafBase*>(link)); object && !link->bDeleted)
        found.push_back(object);
    return found;
  }
  template <typename T>
  static int countIn(XafBase* layer) {
    return static_cast<int>(liveIn<T>(layer).size());
  }
  // Whether the object is gone from the machine (destroyed, or marked and not yet destroyed).
  static bool goneFrom(NetRole& role, std::int32_t uid) {
    XafBase* object = role.findObjectOrNull(uid);
    return !object || object->bDeleted;
  }
  std::vector<Collectible*> pickupsOn(NetRole& role) { return liveIn<Collectible>(controller(role)->pickupLayer); }

  // `set` on the server's copy of the enemy, in server-side code (the carried table is the server's).
  void onServerObject(std::int32_t uid, const std::function<void(Enemy&)>& set) {
    onServer([&] { set(*find<Enemy>(server(), uid)); });
  }
};

}  // namespace enemytest
