#pragma once
// A plain chicken that never settles: whenever its Navigator runs out of steps the server sends it
// on a curved dive at a player's ship drawn at random, or at a random point in the middle of the
// screen when there is no player to dive at. Everything else (construct, skins, hits, death, eggs)
// is the chicken's.
//
// The kamikaze waves and the yolk boss make it as any chicken, in a body on every machine:
//
//   auto* chicken = createObject<ChickenKamikaze>(nullptr);
//   chicken->setBanking(true);

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Chicken.h"

class ChickenKamikaze : public Chicken {
  XAF_DECLARE_CLASS(ChickenKamikaze)

 public:
  // The speed of a dive, units per second.
  static constexpr float DIVE_SPEED = 100.0f;
  // The random points lie in this fraction of the screen about its centre.
  static constexpr float TARGET_SPAN = 0.9f;

  // --- operations replaced ---
  // Server side, the next dive once the queue has run empty; then the chicken's tick.
  void tick(double time, double dt) override;

  // --- other operations ---
  // Server side: where the next dive goes. A player drawn at random (the local generator), unless
  // there is none, the one drawn is out of the game or has no ship: then a random point.
  static Vector3f server_pickTarget();
  // Server side: a curved step from where the Navigator is, along its heading, to the target.
  void server_dive(const Vector3f& target);
};
