#pragma once
// Targets for the shot and weapon tests: a game object with one circle, listed as an enemy's or as
// a ship's, that notes every damage it takes on every machine.
//
//   shared([=](NetRole& role) { shottest::makeTarget(role, Vector3f(0, 100, 0), 16.0f, true); });
//   ... shottest::damages holds each takeDamage with the machine that ran it.

#include <cstdint>
#include <vector>

#include "core/Vector3f.h"
#include "net/NetRole.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "player/GameObject.h"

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
// Every damage taken in the running test; a fixture clears it in SetUp.
inline std::vector<Damage> damages;

// The damages one machine saw, in order.
inline std::vector<Damage> damagesOn(const NetRole& role) {
  std::vector<Damage> seen;
  for (const Damage& each : damages)
    if (each.role == &role) seen.push_back(each);
  return seen;
}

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

// A target with a circle of the radius at the position, in the controller's enemy layer; for a body
// that runs on every machine, in the same order. Returns its circle.
inline CollisionCircle* makeTarget(NetRole& role, const Vector3f& where, float radius, bool bEnemy) {
  auto* object = new Target(bEnemy);
  role.registerObject(object, 0);
  object->setOwner(GC);
  object->setPosition(where);
  CollisionCircle* circle = object->attachCircle(Vector3f(), radius);
  object->rpcPostReplicate();
  object->rpcPostConstruct();
  GC->enemyLayer->rpcAddChild(object);
  object->updateXform();
  return circle;
}

}  // namespace shottest
