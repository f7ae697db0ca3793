#pragma once
// The clothes boss of planet 11: it loses all eleven pieces and makes its last stand naked.
// Built through BossClothes::construct.

#include "core/RuntimeClass.h"
#include "enemy/boss/BossClothes.h"

class BossClothesC : public BossClothes {
  XAF_DECLARE_CLASS(BossClothesC)

 public:
  // Variant C's numbers, from the base's table.
  BossClothesC();
};
