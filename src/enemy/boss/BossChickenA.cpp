#include "enemy/boss/BossChickenA.h"

#include "core/ClientSideScope.h"
#include "enemy/boss/BossChickenCalls.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenA, BossChicken, 0xada3914d)

BossChickenA::BossChickenA() {
  basePoints = 10000;
  initialHealth = 50000;
  attackIntervalMin = 3.0;
  attackIntervalMax = 10.0;
  attackFirstDelay = 6.0;
  travelSpeed = 60.0f;
  eggSpeedMin = 50.0f;
  eggSpeedMax = 150.0f;
  wanderRect.bottom = 0.0f;
  setCarried(CARRIED_FOOD_8, 1.0f, 1);
  setCarried(CARRIED_FOOD_7, 1.0f, 1);
  setCarried(CARRIED_FOOD_6, 1.0f, 1);
  setCarried(CARRIED_FOOD_2_TO_5, 1.0f, 5);
  setCarried(CARRIED_FOOD_0, 1.0f, 10);
}

void BossChickenA::construct(float x) { BossChickenAConstructRpc(this, x).send(); }

void BossChickenA::local_construct(float x) {
  BossChicken::local_construct(x);
  if (ClientSideScope side; side.runs()) {
    playSound(findSound(u"chickBossCry"));
    GC->shakeScreen(0.025f, 2.0f);
  }
}
