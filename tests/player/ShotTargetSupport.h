#pragma once
// Targets for the shot tests: a game object with one circle, listed as an enemy's or as a ship's,
// that notes every damage it takes on every machine, and the body that builds one.
//
//   shared([=](NetRole& role) {
//     const std::int32_t circle = shottest::makeTarget(role, {0.0f, 100.0f, 0.0f}, 16.0f, false);
//   });
//   ... shottest::damages holds each takeDamage, with the machine that ran it.

#include <cstdint>
#include <vector>

#include "core/Vector3f.h"
#include "net/NetRole.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"
#include "player/GameSession.h"

namespace shottest {

// One takeDamage as a machine saw it.
struct Damage {
  const NetRole* role;
  std::int32_t shot;
  std::int32_t damage;
  std::int32_t bits;
  Vector3f position;
  std::int32_t circle;
};
// Every machine's, in order; a test clears it.
inline std::vector<Damage> damages;

class Target : public GameObject {
 public:
  explicit Target(bool bEnemy) : bEnemy(bEnemy) {}
  void netPostReplicate() override { addCirclesTo(bEnemy ? GC->enemyCircles : GC->playerCircles); }
  std::int32_t takeDamage(GameObject* source, std::int32_t damage, std::int32_t bits, Vector3f position,
                          CollisionCircle* circle) override {
    damages.push_back({THEROLE, source->objectUID, damage, bits, position, circle->objectUID});
    return damage;
  }
  bool bEnemy;
};

// In a body on every machine: a target with a circle of the radius at the position, in the enemy
// layer; its circle's UID.
inline std::int32_t makeTarget(NetRole& role, Vector3f where, float radius, bool bEnemy) {
  auto* object = new Target(bEnemy);
  role.registerObject(object, 0);
  object->setOwner(GC);
  object->setPosition(where);
  auto* circle = new CollisionCircle;
  role.registerObject(circle, 0);
  circle->construct(object, Vector3f(), radius);
  circle->rpcPostReplicate();
  circle->rpcPostConstruct();
  object->attachments.rpcAddChild(circle);
  object->rpcPostReplicate();
  object->rpcPostConstruct();
  GC->enemyLayer->rpcAddChild(object);
  object->updateXform();
  return circle->objectUID;
}

}  // namespace shottest
