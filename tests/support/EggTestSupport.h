#pragma once
// Chickens, eggs and egg ships for the enemy tests: a builder that adds the skins and sounds these
// classes use and makes them as the wave builders and the shooters do.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Enemies enemies{*this};
//     enemytest::Chickens chickens{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t chicken = chickens.buildChicken();   // in a body on every machine
//     const std::int32_t egg = chickens.layEgg({0, 0, 0}, -QUARTER_TURN, 100.0f);
//     const std::int32_t ship = chickens.shipCircle({0, -100, 0}, 16.0f);   // a circle in playerCircles
//     enemies.hit(chicken, 0, 1000);
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/TextFormat.h"
#include "enemy/Chicken.h"
#include "enemy/Egg.h"
#include "enemy/EggShip.h"
#include "support/EnemyTestSupport.h"
#include "support/ShotTargets.h"

namespace enemytest {

// The chicken builders of a session harness's fixture: chickens and egg ships in the enemy layer,
// eggs as a chicken drops them and ships' circles to catch them, built in a body on every machine.
// The skins and sounds of these classes are added at SetUp.
class Chickens {
 public:
  static constexpr int WING_FRAMES = 5;

  explicit Chickens(sessiontest::SessionHarness& harness) : harness(harness), enemies(harness) {
    harness.addSetUpStep([this] { setUp(); });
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
    const std::uint32_t seed = seedFor(bSpecial);
    return enemies.build<Chicken>(
        [seed](Chicken& chicken) {
          THEROLE->netRandom.seed(seed);
          chicken.construct();
        },
        prepare);
  }

  // An egg ship at the position heading along the angle, in the enemy layer; its UID.
  std::int32_t buildEggShip(Vector3f where, float heading) {
    return enemies.build<EggShip>([](EggShip& ship) { ship.construct(); },
                                  [=](EggShip& ship) { ship.getNavigator()->setPlacement(where, heading, 0.0f); });
  }

  // An egg made as a chicken drops one, in a body on every machine (frame 0); its UID.
  std::int32_t layEgg(Vector3f where, float angle, float speed) {
    auto uid = std::make_shared<std::int32_t>(0);
    harness.shared([=](NetRole& role) {
      Egg* egg = sessiontest::SessionHarness::makeReplicated<Egg>(
          role, [=](Egg& made) { made.construct(where, angle, speed, true, false); });
      GC->enemyShotLayer->rpcAddChild(egg);
      if (role.isServerRole()) *uid = egg->objectUID;
    });
    return *uid;
  }

  // A ship's circle of the radius at the position, in playerCircles on every machine; its UID.
  std::int32_t shipCircle(Vector3f where, float radius) {
    auto uid = std::make_shared<std::int32_t>(0);
    harness.shared([=](NetRole& role) {
      CollisionCircle* circle = shottest::makeTarget(role, where, radius, false);
      if (role.isServerRole()) *uid = circle->objectUID;
    });
    return *uid;
  }

  // The eggs of a machine's enemy shot layer, front to back.
  std::vector<Egg*> eggsOn(NetRole& role) { return enemies.shotsOn<Egg>(role); }

 private:
  void setUp() {
    shottest::damages.clear();
    harness.addSkins(u"chickenBody", std::vector<GlyphBox>(Chicken::SKIN_COUNT, GlyphBox{32, 32}));
    harness.addSkins(u"chickenWings", std::vector<GlyphBox>(WING_FRAMES, GlyphBox{48, 24}));
    harness.addSkins(u"chickenBlink", {GlyphBox{16, 8}});
    harness.addSkins(u"egg", std::vector<GlyphBox>(4, GlyphBox{8, 10}));
    harness.addSkins(u"eggShip", {GlyphBox{32, 36}});
    std::vector<UString> sounds = {u"eggDrop", u"eggBreakSound", u"tubePop", u"explosionMedium"};
    for (int i = 1; i <= 6; ++i) {
      sounds.push_back(formatString(u"chickPluck%d", i));
      sounds.push_back(formatString(u"chickDie%d", i));
    }
    for (int i = 1; i <= 3; ++i) sounds.push_back(formatString(u"ricochet%d", i));
    harness.addSounds(sounds);
    // Objects that fly: the clients' copies trail the server's by up to a network tick.
    harness.float16Tolerance = 300.0f * static_cast<float>(reptest::NET_TICK);
  }

  sessiontest::SessionHarness& harness;
  Enemies enemies;
};

}  // namespace enemytest
