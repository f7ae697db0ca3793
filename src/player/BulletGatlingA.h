#pragma once
// A stronger gatling ray: more damage, wider.

#include "core/RuntimeClass.h"
#include "player/BulletGatling.h"

class BulletGatlingA : public BulletGatling {
  XAF_DECLARE_CLASS(BulletGatlingA)

 public:
  // Damage 75, width scale 0.85.
  BulletGatlingA();
};
