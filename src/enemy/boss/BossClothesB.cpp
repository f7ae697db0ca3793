#include "enemy/boss/BossClothesB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesB, BossClothes, 0xf0bd742b)

BossClothesB::BossClothesB() {
  basePoints = 300000;
  attackIntervalMin = 3.0;
  attackIntervalMax = 4.0;
  travelSpeed = 150.0f;
  eggSpeedMin = 100.0f;
  eggSpeedMax = 250.0f;
  clothesCount = 9;
  healthStep = 2500;
}
