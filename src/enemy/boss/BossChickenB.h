#pragma once
// The chicken boss of planet 6, which comes in pairs: quick eggs at short pauses and a gift among
// what it carries. Built through BossChicken::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"

class BossChickenB : public BossChicken {
  XAF_DECLARE_CLASS(BossChickenB)

 public:
  // Variant B's numbers, from the base's table.
  BossChickenB();
};
