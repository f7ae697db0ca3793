#include "enemy/boss/BossChickenC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenC, BossChicken, 0xada3914f)

BossChickenC::BossChickenC() {
  basePoints = 100000;
  initialHealth = 40000;
  attackIntervalMin = 0.5;
  attackIntervalMax = 2.0;
  travelSpeed = 100.0f;
  eggSpeedMin = 50.0f;
  eggSpeedMax = 250.0f;
  bodyScale = 0.7f;
  setCarried(CARRIED_ATOM, 0.5f, 1);
  setCarried(CARRIED_GIFT, 1.0f, 1);
  setCarried(CARRIED_FOOD_7, 1.0f, 1);
  setCarried(CARRIED_FOOD_6, 1.0f, 1);
  setCarried(CARRIED_FOOD_2_TO_5, 1.0f, 1);
  setCarried(CARRIED_FOOD_0, 1.0f, 3);
}
