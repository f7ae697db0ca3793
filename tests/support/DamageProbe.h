#pragma once
// An enemy for the game tests that notes every call of its takeDamage on each machine and lists
// its circles as an enemy's, so that the controller's damage command and the shots reach it.
//
//   shared([&](NetRole& role) { uid = DamageProbe::make(role, 2)->objectUID; });
//   ...
//   for (const DamageProbe::Hit& hit : DamageProbe::hits) ...

#include <cstdint>
#include <vector>

#include "core/Vector3f.h"
#include "net/NetRole.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameObject.h"

namespace sessiontest {

class DamageProbe : public GameObject {
 public:
  // One call of takeDamage as a machine saw it.
  struct Hit {
    const NetRole* role;
    std::int32_t target;  // UIDs
    std::int32_t circle;
    std::int32_t source;
    std::int32_t damage;
    std::int32_t damageType;
    Vector3f position;
  };
  // Every machine's calls, in order; a test clears it.
  static inline std::vector<Hit> hits;

  // Inside a body on every machine: a probe owned by the controller with circles of radius 8 placed
  // 10 units apart along x (so that neighbours overlap), in the enemy layer.
  static DamageProbe* make(NetRole& role, int circles) {
    auto* object = new DamageProbe;
    role.registerObject(object, 0);
    object->setOwner(GC);
    for (int i = 0; i < circles; ++i) {
      object->attachCircle(Vector3f(10.0f * static_cast<float>(i), 0.0f, 0.0f), 8.0f);
    }
    object->rpcPostReplicate();
    object->rpcPostConstruct();
    GC->enemyLayer->rpcAddChild(object);
    return object;
  }

  void netPostReplicate() override { addCirclesTo(GC->enemyCircles); }
  std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t damageType, Vector3f position,
                          CollisionCircle* circle) override {
    hits.push_back(
        {THEROLE, objectUID, circle->objectUID, source ? source->objectUID : 0, damage, damageType, position});
    return damage;
  }
};

}  // namespace sessiontest
