/*
 * Plugs guns 0 to 2 into the shared cycle; aiming and firing both branch on volley, so the two
 * calls of one volley must see the same count.
 */
#include "enemy/boss/BossUfoA.h"

#include "enemy/boss/BossUfoCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoA, BossUfo, 0x5e0bd8a2)

BossUfoA::BossUfoA() : BossUfo(VARIANT_A) {}

void BossUfoA::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoA::local_onStateChange() { runCycle(); }

void BossUfoA::construct() { BossUfoAConstructRpc(this).send(); }

void BossUfoA::local_construct() { constructVariant(); }

void BossUfoA::aimTentacles(double speed) {
  if (volley == 0) aimAt(0, bottomLeft(), speed);
  // The beam's gun swings slowly while the lasers fire.
  if (volley == 1) aimAt(0, bottomRight(), SLOW_SWING * speed);
  // One draw serves both lasers, so they turn to the same player.
  const GameObject* ship = chooseShip();
  aimAtShip(1, ship, speed);
  aimAtShip(2, ship, speed);
}

void BossUfoA::fireTentacles() {
  // Volley 2 sets no new aim for gun 0, which shoots along the one volley 1 gave it.
  if (volley == 0 || volley == 2) fireGun(0);
  if (volley == 1) {
    fireGun(1);
    fireGun(2);
  }
}
