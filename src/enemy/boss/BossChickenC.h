#pragma once
// The small chicken boss of planet 9, which comes four at a time: 0.7 the size, the fastest eggs
// and an even chance of an atom among what it carries. Built through BossChicken::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"

class BossChickenC : public BossChicken {
  XAF_DECLARE_CLASS(BossChickenC)

 public:
  // 100000 points, 40000 health, eggs at 50 to 250 every 0.5 to 2 s, the travel speed 100.
  BossChickenC();
};
