/*
 * Runs gun 0 on its own schedule, aimed in one volley and fired in the next, while the guns from
 * index 1 up aim and fire in each.
 */
#include "enemy/boss/BossUfoC.h"

#include "enemy/boss/BossUfoCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoC, BossUfo, 0x5e0bd8a4)

BossUfoC::BossUfoC() : BossUfo(VARIANT_C) {}

void BossUfoC::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoC::local_onStateChange() { runCycle(); }

void BossUfoC::construct() { BossUfoCConstructRpc(this).send(); }

void BossUfoC::local_construct() { constructVariant(); }

void BossUfoC::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  if (volley == 0) aimAtShip(0, ship, speed);
  for (std::int32_t k = 1; k < tentacleCount(); ++k) aimAtShip(k, ship, speed);
}

void BossUfoC::fireTentacles() {
  // Gun 0 gets no aim in this volley, so it shoots along the one from volley 0.
  if (volley == 1) fireGun(0);
  for (std::int32_t k = 1; k < tentacleCount(); ++k) fireGun(k);
}
