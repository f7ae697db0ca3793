#pragma once
// The clothes boss of planet 8: it loses nine pieces and makes its last stand in its underwear
// and undershirt. Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesB : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesB)

 public:
  // 300000 points, a ring every 3.0 to 4.0 s of eggs at 100 to 250, the travel speed 150, 9 pieces
  // with 2500 more health each.
  BossClothesB();
};
