/*
 * Aims and fires every tentacle in each volley, the volley count scaling how far the aims spread
 * around one ship.
 */
#include "enemy/boss/BossUfoB.h"

#include <iterator>

#include "enemy/boss/BossUfoCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoB, BossUfo, 0x5e0bd8a3)

BossUfoB::BossUfoB() : BossUfo(VARIANT_B) {}

void BossUfoB::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoB::local_onStateChange() { runCycle(); }

void BossUfoB::construct() { BossUfoBConstructRpc(this).send(); }

void BossUfoB::local_construct() { constructVariant(); }

void BossUfoB::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  // SPREAD has four entries, so the variant's layout may hold at most four tentacles. In volley 2
  // gun 0 gets the offset -100 * 2 = -200.
  for (std::int32_t k = 0; k < tentacleCount(); ++k)
    aimAtShip(k, ship, speed, SPREAD[static_cast<std::size_t>(k)] * static_cast<float>(volley));
}

void BossUfoB::fireTentacles() {
  for (std::int32_t k = 0; k < tentacleCount(); ++k) fireGun(k);
}
