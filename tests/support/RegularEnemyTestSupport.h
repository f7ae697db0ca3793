#pragma once
// Balloon chickens, kamikazes, flying saucers and bugles for the enemy tests: a builder that adds
// the skins (at the sizes the asset list records) and sounds these classes use and makes them as
// the wave builders do, in a body on every machine. Their eggs need the chickens' resources.
//
//   class MyTest : public sessiontest::SessionHarness {
//    protected:
//     enemytest::Chickens chickens{*this};
//     enemytest::RegularEnemies regulars{*this};
//   };
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t bugle = regulars.build<Bugle>({-200, 0, 0}, [](Bugle& b) { b.construct(1, 1.0, 2.0); });
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Packet.h"
#include "enemy/Bugle.h"
#include "enemy/ChickenBalloon.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/FlyingSaucer.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "session/GameController.h"
#include "support/EggTestSupport.h"

namespace enemytest {

// The builders of the regular enemies for a session harness's fixture: balloons, kamikazes, saucers
// and bugles made as the wave builders make them, in a body on every machine. Their skins and
// sounds are added at SetUp.
class RegularEnemies {
 public:
  static constexpr int SAUCER_FRAMES = 8;

  explicit RegularEnemies(sessiontest::SessionHarness& harness) : harness(harness), enemies(harness) {
    harness.addSetUpStep([&harness] {
      addRegularEnemyResources(harness);
      shottest::damages.clear();
    });
  }

  // The skins and sounds of the balloons, saucers and bugles.
  static void addRegularEnemyResources(sessiontest::SessionHarness& harness) {
    harness.addSkins(u"chickenBalloon", std::vector<GlyphBox>(ChickenBalloon::MAXSTAGE + 1, GlyphBox{64, 64}));
    harness.addSkins(u"flyingSaucer", std::vector<GlyphBox>(SAUCER_FRAMES, GlyphBox{64, 40}));
    harness.addSkins(u"bugle", {GlyphBox{40, 48}});
    harness.addSounds({u"balloonPop", u"balloonDeflate", u"saucerEngine", u"zigzagZap", u"explosionSmall", u"bugleBeep",
                       u"bugleZap"});
  }

  // An enemy of the class made as the wave builders make it, constructed by `construct`, placed
  // at the point heading right in the enemy layer, in a body on every machine; its UID.
  template <typename E>
  std::int32_t build(Vector3f where, const std::function<void(E&)>& construct) {
    return enemies.build<E>(construct, [where](E& enemy) { enemy.getNavigator()->setPlacement(where, 0.0f, 0.0f); });
  }

  // On the machine: the object's fields written after `corrupt`, then read back over it once
  // `restore` has put it right. Whether the reading marked the packet malformed.
  template <typename T>
  bool fieldsReadMalformed(NetRole& role, T& object, const std::function<void(T&)>& corrupt,
                           const std::function<void(T&)>& restore) {
    bool bMalformed = false;
    harness.asRole(role, [&] {
      corrupt(object);
      Packet packet(PACKET_FILTER_1);
      object.serializeFields(packet);
      restore(object);
      packet.rewindToRead();
      object.serializeFields(packet);
      bMalformed = packet.isMalformed();
    });
    return bMalformed;
  }

 private:
  sessiontest::SessionHarness& harness;
  Enemies enemies;
};

}  // namespace enemytest
