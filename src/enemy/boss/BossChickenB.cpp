#include "enemy/boss/BossChickenB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenB, BossChicken, 0xada3914e)

BossChickenB::BossChickenB() {
  basePoints = 100000;
  initialHealth = 60000;
  attackIntervalMin = 0.25;
  attackIntervalMax = 1.5;
  travelSpeed = 80.0f;
  eggSpeedMin = 50.0f;
  eggSpeedMax = 200.0f;
  setCarried(CARRIED_GIFT, 1.0f, 1);
  setCarried(CARRIED_FOOD_8, 1.0f, 1);
  setCarried(CARRIED_FOOD_7, 1.0f, 1);
  setCarried(CARRIED_FOOD_6, 1.0f, 1);
  setCarried(CARRIED_FOOD_2_TO_5, 1.0f, 1);
  setCarried(CARRIED_FOOD_0, 1.0f, 5);
}
