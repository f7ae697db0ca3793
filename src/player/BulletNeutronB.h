#pragma once
// A stronger neutron shot: more damage, faster, a wider hit radius, its own skin.

#include "core/RuntimeClass.h"
#include "player/BulletNeutron.h"

class BulletNeutronB : public BulletNeutron {
  XAF_DECLARE_CLASS(BulletNeutronB)

 public:
  // Skin "bulletNeutron:2", damage 500, speed 576, hit radius 8.
  BulletNeutronB();
};
