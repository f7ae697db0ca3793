#pragma once
// The clothes boss of planet 11: it loses all eleven pieces and makes its last stand naked.
// Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesC : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesC)

 public:
  // 600000 points, a ring every 2.0 to 3.0 s of eggs at 100 to 300, the travel speed 200, 11 pieces
  // with 3000 more health each.
  BossClothesC();
};
