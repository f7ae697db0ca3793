#pragma once
// The super weapon's mine bomb: it lies where the ship dropped it and explodes there once its fuse,
// counted down by the server's ticks, has run out, with the same effect as a super missile.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/GameObject.h"

class SuperMine : public GameObject {
  XAF_DECLARE_CLASS(SuperMine)

 public:
  static constexpr double FUSE_TIME = 1.0;
  // Of the streaks that grow over a mine while it lies.
  static constexpr double FLARE_RATE = 6.0;

  // --- operations replaced ---
  // The server burns the fuse and explodes the mine when it has run out; then the children.
  void tick(double time, double dt) override;

  // --- remote calls on every machine ---
  void construct(XafBase* newOwner, const Vector3f& newPosition);
  // Body: the owner, the position, one more missile used in the wave's statistics; on clients the
  // growing flare (high detail) and the mine's sound.
  void local_construct(XafBase* newOwner, const Vector3f& newPosition);
  // The explosion where the mine lies (sent by the server's tick only).
  void local_explode();

  // --- fields ---
  double fuse = FUSE_TIME;  // seconds left; the server's alone, never replicated
};
