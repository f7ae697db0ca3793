#pragma once
// A shot that its weapon keeps alive across hits (the laser beams and the chain shots): the server
// never marks it deleted for a hit.

#include "core/RuntimeClass.h"
#include "player/Bullet.h"

class BulletPersistent : public Bullet {
  XAF_DECLARE_CLASS(BulletPersistent)

 public:
  BulletPersistent() { bDestroyOnHit = false; }
};
