/*
 * Gives the shared boss variant A's numbers and its own construct call: the base's construct is
 * not virtual, so sending that one would run a body without the cry and the shake.
 */
#include "enemy/boss/BossChickenA.h"

#include "core/ClientSideScope.h"
#include "enemy/boss/BossChickenCalls.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenA, BossChicken, 0xada3914d)

BossChickenA::BossChickenA() : BossChicken(VARIANT_A) {}

void BossChickenA::construct(float x) { BossChickenAConstructRpc(this, x).send(); }

void BossChickenA::local_construct(float x) {
  BossChicken::local_construct(x);
  if (ClientSideScope side; side.runs()) {
    playSound(findSound(u"chickBossCry"));
    GC->shakeScreen(0.025f, 2.0f);
  }
}
