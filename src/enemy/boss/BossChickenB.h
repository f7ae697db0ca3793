#pragma once
// The chicken boss of planet 6, which comes in pairs: quick eggs at short pauses and a gift among
// what it carries. Built through BossChicken::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"

class BossChickenB : public BossChicken {
  XAF_DECLARE_CLASS(BossChickenB)

 public:
  // 100000 points, 60000 health, eggs at 50 to 200 every 0.25 to 1.5 s, the travel speed 80.
  BossChickenB();
};
