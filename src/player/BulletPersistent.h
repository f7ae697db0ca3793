#pragma once
// A shot that its weapon keeps alive across hits (the laser beams and the chain shots): the server
// never marks it deleted for a hit.
//
// Such a shot stands at a fixed offset from its ship: its position is a muzzle offset in the ship's
// own frame (positive y ahead of the ship), which every test and every visual first turns into a
// world point through the ship's current world transform, so the shot follows the ship without
// being moved. The ship is the one of the shot's owner, a player record.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Bullet.h"

class PlayerObject;

class BulletPersistent : public Bullet {
  XAF_DECLARE_CLASS(BulletPersistent)

 public:
  BulletPersistent() { bDestroyOnHit = false; }

  // The ship of the owning player record; null without one (no owner yet, a ship gone).
  PlayerObject* getShip() const;
  // The muzzle offset through the ship's world transform.
  Vector3f getWorldOrigin(const PlayerObject& ship) const;
  // The display height H in pixels (480 without a graphics service): the view spans y in
  // [-H/2, H/2].
  static std::int32_t getDisplayHeight();
};
