#pragma once
// A stronger gatling ray: more damage, wider.

#include "core/RuntimeClass.h"
#include "player/BulletGatling.h"

class BulletGatlingB : public BulletGatling {
  XAF_DECLARE_CLASS(BulletGatlingB)

 public:
  // Damage 125, width scale 1.
  BulletGatlingB();
};
