#pragma once
// Balloon chickens, kamikazes, flying saucers and bugles for the enemy tests: the egg harness with
// the skins (at the sizes the asset list records) and sounds these classes use, and builders that
// make them as the wave builders do, in a body on every machine.
//
//   class MyTest : public enemytest::RegularEnemyHarness {};
//   TEST_F(MyTest, ...) {
//     join(u"Ann");
//     const std::int32_t bugle = buildEnemy<Bugle>({-200, 0, 0}, [](Bugle& b) { b.construct(1, 1.0, 2.0); });
//   }

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EggTestSupport.h"
#include "core/Packet.h"
#include "enemy/Bugle.h"
#include "enemy/ChickenBalloon.h"
#include "enemy/ChickenKamikaze.h"
#include "enemy/FlyingSaucer.h"
#include "enemy/Navigator.h"
#include "net/NetRole.h"
#include "session/GameController.h"

namespace enemytest {

class RegularEnemyHarness : public EggHarness {
 protected:
  static constexpr int SAUCER_FRAMES = 8;

  void SetUp() override {
    EggHarness::SetUp();
    addRegularEnemyResources(*this);
    shottest::damages.clear();
  }

 public:
  // The skins and sounds of the balloons, saucers and bugles.
  static void addRegularEnemyResources(SessionHarness& harness) {
    harness.addSkins(u"chickenBalloon", std::vector<GlyphBox>(ChickenBalloon::MAXSTAGE + 1, GlyphBox{64, 64}));
    harness.addSkins(u"flyingSaucer", std::vector<GlyphBox>(SAUCER_FRAMES, GlyphBox{64, 40}));
    harness.addSkins(u"bugle", {GlyphBox{40, 48}});
    harness.addSounds({u"balloonPop", u"balloonDeflate", u"saucerEngine", u"zigzagZap", u"explosionSmall", u"bugleBeep",
                       u"bugleZap"});
  }

 protected:
  // An enemy of the class made as the wave builders make it, constructed by `construct`, placed
  // at the point heading right and put in the enemy layer, in a body on every machine; its UID.
  template <typename E>
  std::int32_t buildEnemy(Vector3f where, const std::function<void(E&)>& construct) {
    auto uid = std::make_shared<std::int32_t>(0);
    shared([=](NetRole& role) {
      E* enemy = makeReplicated<E>(*THEROLE, construct);
      enemy->getNavigator()->setPlacement(where, 0.0f, 0.0f);
      GC->enemyLayer->rpcAddChild(enemy);
      if (role.isServerRole()) *uid = enemy->objectUID;
    });
    return *uid;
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

  // On the machine: the object's fields written after `corrupt`, then read back over it once
  // `restore` has put it right. Whether the reading marked the packet malformed.
  template <typename T>
  bool fieldsReadMalformed(NetRole& role, T& object, const std::function<void(T&)>& corrupt,
                           const std::function<void(T&)>& restore) {
    bool bMalformed = false;
    asRole(role, [&] {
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

  // The recorded laser flashes one machine made.
  static std::vector<sessiontest::RecordingEffects::LaserFlash> flashesOn(
      const std::vector<sessiontest::RecordingEffects::LaserFlash>& made, const NetRole& role) {
    std::vector<sessiontest::RecordingEffects::LaserFlash> mine;
    for (const auto& each : made)
      if (each.role == &role) mine.push_back(each);
    return mine;
  }
};

}  // namespace enemytest
