#pragma once
// The small chicken boss of planet 9, which comes four at a time: 0.7 the size, the fastest eggs
// and an even chance of an atom among what it carries. Built through BossChicken::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"

class BossChickenC : public BossChicken {
  XAF_DECLARE_CLASS(BossChickenC)

 public:
  // Variant C's numbers, from the base's table.
  BossChickenC();
};
