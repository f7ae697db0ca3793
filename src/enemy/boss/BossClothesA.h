#pragma once
// The clothes boss of planet 3: it loses seven pieces and makes its last stand in its coat and
// underwear. Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesA : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesA)

 public:
  // 75000 points, a ring every 4.0 to 5.0 s of eggs at 100 to 200, the travel speed 100, 7 pieces
  // with 2000 more health each.
  BossClothesA();
};
