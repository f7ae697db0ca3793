#pragma once
// A stronger neutron shot: more damage, faster, a wider hit radius, its own skin.

#include "core/RuntimeClass.h"
#include "player/BulletNeutron.h"

class BulletNeutronA : public BulletNeutron {
  XAF_DECLARE_CLASS(BulletNeutronA)

 public:
  // Skin "bulletNeutron:1", damage 300, speed 544, hit radius 5.
  BulletNeutronA();
};
