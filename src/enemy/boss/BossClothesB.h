#pragma once
// The clothes boss of planet 8: it loses nine pieces and makes its last stand in its underwear
// and undershirt. Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesB : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesB)

 public:
  // Variant B's numbers, from the base's table.
  BossClothesB();
};
