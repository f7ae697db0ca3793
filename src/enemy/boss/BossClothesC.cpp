#include "enemy/boss/BossClothesC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesC, BossClothes, 0xf0bd742c)

BossClothesC::BossClothesC() {
  basePoints = 600000;
  attackIntervalMin = 2.0;
  attackIntervalMax = 3.0;
  travelSpeed = 200.0f;
  eggSpeedMin = 100.0f;
  eggSpeedMax = 300.0f;
  clothesCount = 11;
  healthStep = 3000;
}
