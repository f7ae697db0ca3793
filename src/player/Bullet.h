#pragma once
// The base of every shot: the player's and the enemies'. A shot is made in a body that runs on
// every machine, moves itself the same way everywhere, and is judged by the server alone: the
// server finds the circle it hits and reports the hit through a call whose body (onHit) runs on
// every machine, and the server alone marks the shot deleted, after a hit or once it has left the
// view. The base neither moves nor tests anything; the shot classes do, with findTarget.
//
//   createObject<BulletFork>(GC->playerShotLayer, ship, position, angle);  // owner, place, heading; shotsFired + 1

#include <cstdint>

#include "core/ClientSideScope.h"
#include "core/ObjectRefNode.h"
#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/CollisionCircle.h"
#include "player/GameObject.h"

class Bullet : public GameObject {
  XAF_DECLARE_CLASS(Bullet)

 public:
  Bullet() = default;

  // --- the appended virtual operation ---
  // Every machine: the circle's owner takes the damage; on the server a shot that dies on its hit
  // is marked deleted; an owned shot counts in the wave's shotsImpacted. Overrides call this
  // first and add their effects.
  virtual void onHit(CollisionCircle* circle, Vector3f position);

  // --- remote calls on every machine ---
  // Sends the hit with its position (x and y as 16-bit floats on the wire; this machine keeps its
  // own), then runs it here.
  void hit(CollisionCircle* circle, const Vector3f& position);
  // The server's report of a hit at the shot's own position, which each machine takes from its
  // own copy of the shot.
  void hitInPlace(CollisionCircle* circle);
  // The construct body of the point shots: the owner, the position, the heading (direction and
  // drawn rotation alike), and one more shot fired in the wave's statistics.
  void local_construct(XafBase* newOwner, const Vector3f& newPosition, float angle);

  // --- the server's hit test ---
  // The first circle of the list that may be hit (it exists, is enabled, its owner is not
  // invulnerable) and passes the test; null when none does. The geometric test comes first, as
  // it has no side effects: the owner, far away in memory, is read only for a circle that passes.
  template <typename Test>
  static CollisionCircle* findTarget(const XafBase& circles, Test&& test) {
    for (BasicLink* link = circles.firstChild; link; link = link->next)
      if (CollisionCircle* circle = acceptTarget(*static_cast<ObjectRefNode*>(link), test)) return circle;
    return nullptr;
  }
  // What findTarget over the enemies' circles with overlapsPoint(point, r) finds, the same circle,
  // through the controller's grid: only the circles near the point are tested.
  static CollisionCircle* findEnemyAt(const Vector3f& point, float r);
  // The node's circle when it may be hit and passes the test (the owner read last), else null.
  template <typename Test>
  static CollisionCircle* acceptTarget(ObjectRefNode& node, Test&& test) {
    if (node.bDeleted) return nullptr;
    auto* circle = static_cast<CollisionCircle*>(node.target.get());
    if (!circle || !circle->bEnabled || !test(*circle)) return nullptr;
    const GameObject* target = circle->owner.get();
    if (target && target->bInvulnerable) return nullptr;
    return circle;
  }
  // Every circle of the list that may be hit, in list order: for the shots that look for the
  // nearest circle rather than the first.
  template <typename Visit>
  static void forEachTarget(const XafBase& circles, Visit&& visit) {
    for (BasicLink* link = circles.firstChild; link; link = link->next) {
      if (link->bDeleted) continue;
      auto* circle = static_cast<CollisionCircle*>(static_cast<ObjectRefNode*>(link)->target.get());
      if (!circle || !circle->bEnabled) continue;
      const GameObject* target = circle->owner.get();
      if (target && target->bInvulnerable) continue;
      visit(*circle);
    }
  }
  // Runs calcVisibility unless the shot is hidden (a hidden shot keeps its last answer) and marks
  // the shot deleted when it is not visible; true while it is.
  bool keepWhileVisible();
  // Runs show in a client-side section when the game configuration's detail setting is high (1 or
  // more): a hit's effect, which the server never makes.
  template <typename Show>
  static void showHitEffect(Show&& show) {
    if (ClientSideScope side; side.runs() && isDetailHigh()) show();
  }

  // --- fields, in their documented order ---
  std::int32_t damageType = 0;  // DamageTypeMask bits
  std::int32_t damage = 1;
  bool bDestroyOnHit = true;  // the server marks the shot deleted after each hit
};
