#pragma once
// Chickens, eggs and egg ships for the enemy tests: the enemy harness with the skins and sounds
// these classes use, and builders that make them as the wave builders and the shooters do.
//
//   class MyTest : public enemytest::EggHarness {};
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t chicken = buildChicken();          // in a body on every machine
//     const std::int32_t egg = layEgg({0, 0, 0}, -QUARTER_TURN, 100.0f);
//     const std::int32_t ship = shipCircle({0, -100, 0}, 16.0f);   // a circle in playerCircles
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "../player/ShotTargets.h"
#include "EnemyTestSupport.h"
#include "core/TextFormat.h"
#include "enemy/Chicken.h"
#include "enemy/Egg.h"
#include "enemy/EggShip.h"

namespace enemytest {

class EggHarness : public EnemyHarness {
 protected:
  void SetUp() override {
    EnemyHarness::SetUp();
    shottest::damages.clear();
    addSkins(u"chickenBody", std::vector<GlyphBox>(Chicken::SKIN_COUNT, GlyphBox{32, 32}));
    addSkins(u"chickenWings", std::vector<GlyphBox>(WING_FRAMES, GlyphBox{48, 24}));
    addSkins(u"chickenBlink", {GlyphBox{16, 8}});
    addSkins(u"egg", std::vector<GlyphBox>(4, GlyphBox{8, 10}));
    addSkins(u"eggShip", {GlyphBox{32, 36}});
    std::vector<UString> sounds = {u"eggDrop", u"eggBreakSound", u"tubePop", u"explosionMedium"};
    for (int i = 1; i <= 6; ++i) {
      sounds.push_back(formatString(u"chickPluck%d", i));
      sounds.push_back(formatString(u"chickDie%d", i));
    }
    for (int i = 1; i <= 3; ++i) sounds.push_back(formatString(u"ricochet%d", i));
    addSounds(sounds);
    // Objects that fly: the clients' copies trail the server's by up to a network tick.
    float16Tolerance = 300.0f * static_cast<float>(reptest::NET_TICK);
  }

  static constexpr int WING_FRAMES = 5;

  // Voices started of the numbered sounds "<name>1" to "<name><count>".
  int voicesOfAll(const char16_t* name, int count) {
    int voices = 0;
    for (int i = 1; i <= count; ++i) voices += voicesOf(UString(name) + formatString(u"%d", i));
    return voices;
  }

  // The planet and the game progress of every machine's controller.
  void setPlanet(std::int32_t planet, float progress = 0.0f) {
    for (NetRole* role : machines()) {
      controller(*role)->planet = planet;
      controller(*role)->waveProgress = progress;
    }
  }

  // A seed of the shared generator whose next draw makes (or does not make) the special chicken.
  static std::uint32_t seedFor(bool bSpecial) {
    for (std::uint32_t seed = 1;; ++seed) {
      NetRandom random;
      random.seed(seed);
      if ((random.next() % Chicken::SPECIAL_ODDS == 0) == bSpecial) return seed;
    }
  }

  // A chicken built as the wave builders build it, in the enemy layer, with the shared generator
  // seeded so that it is (or is not) the special one; then `prepare` in the same body. Its UID.
  std::int32_t buildChicken(bool bSpecial = false, const std::function<void(Chicken&)>& prepare = {}) {
    auto uid = std::make_shared<std::int32_t>(0);
    const std::uint32_t seed = seedFor(bSpecial);
    shared([=](NetRole& role) {
      role.netRandom.seed(seed);
      auto* chicken = new Chicken;
      role.registerObject(chicken, 0);
      chicken->construct();
      chicken->rpcPostReplicate();
      chicken->rpcPostConstruct();
      GC->enemyLayer->rpcAddChild(chicken);
      if (prepare) prepare(*chicken);
      if (role.isServerRole()) *uid = chicken->objectUID;
    });
    return *uid;
  }

  // An egg ship at the position heading along the angle, in the enemy layer; its UID.
  std::int32_t buildEggShip(Vector3f where, float heading) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      auto* ship = new EggShip;
      role.registerObject(ship, 0);
      ship->construct();
      ship->rpcPostReplicate();
      ship->rpcPostConstruct();
      ship->getNavigator()->setPlacement(where, heading, 0.0f);
      GC->enemyLayer->rpcAddChild(ship);
      if (role.isServerRole()) *uid = ship->objectUID;
    });
    return *uid;
  }

  // An egg made as a chicken drops one, in a body on every machine (frame 0); its UID.
  std::int32_t layEgg(Vector3f where, float angle, float speed) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      auto* egg = new Egg;
      role.registerObject(egg, 0);
      egg->construct(where, angle, speed, true, false);
      egg->rpcPostReplicate();
      egg->rpcPostConstruct();
      GC->enemyShotLayer->rpcAddChild(egg);
      if (role.isServerRole()) *uid = egg->objectUID;
    });
    return *uid;
  }

  // A ship's circle of the radius at the position, in playerCircles on every machine; its UID.
  std::int32_t shipCircle(Vector3f where, float radius) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      CollisionCircle* circle = shottest::makeTarget(role, where, radius, false);
      if (role.isServerRole()) *uid = circle->objectUID;
    });
    return *uid;
  }

  // The eggs of a machine's enemy shot layer, front to back.
  std::vector<Egg*> eggsOn(NetRole& role) {
    std::vector<Egg*> eggs;
    for (BasicLink* link = controller(role)->enemyShotLayer->firstChild; link; link = link->next)
      if (auto* egg = dynamic_cast<Egg*>(static_cast<XafBase*>(link)); egg && !link->bDeleted) eggs.push_back(egg);
    return eggs;
  }

  // The recorded effects one machine made.
  static std::vector<sessiontest::RecordingEffects::Sprite> madeOn(
      const std::vector<sessiontest::RecordingEffects::Sprite>& made, const NetRole& role) {
    std::vector<sessiontest::RecordingEffects::Sprite> mine;
    for (const auto& each : made)
      if (each.role == &role) mine.push_back(each);
    return mine;
  }
};

}  // namespace enemytest
