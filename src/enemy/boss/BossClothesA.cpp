#include "enemy/boss/BossClothesA.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesA, BossClothes, 0xf0bd742a)

BossClothesA::BossClothesA() {
  basePoints = 75000;
  attackIntervalMin = 4.0;
  attackIntervalMax = 5.0;
  travelSpeed = 100.0f;
  eggSpeedMin = 100.0f;
  eggSpeedMax = 200.0f;
  clothesCount = 7;
  healthStep = 2000;
}
