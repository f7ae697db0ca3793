#pragma once
// The chicken boss of the first planet: slow eggs at long pauses, and its own construct call,
// whose body adds a cry and a shake of the screen as it comes in.
//
//   createObject<BossChickenA>(nullptr, 0.0f);

#include "core/RuntimeClass.h"
#include "enemy/boss/BossChicken.h"

class BossChickenA : public BossChicken {
  XAF_DECLARE_CLASS(BossChickenA)

 public:
  // Variant A's numbers, from the base's table.
  BossChickenA();

  // --- remote calls on every machine ---
  // Sends this class's own construct call.
  void construct(float x);
  // Body: the boss's construct, then (client side) the cry "chickBossCry" and a shake.
  void local_construct(float x);
};
