#pragma once
// The clothes boss of planet 3: it loses seven pieces and makes its last stand in its coat and
// underwear. Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesA : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesA)

 public:
  // Variant A's numbers, from the base's table.
  BossClothesA();
};
