/*
 * Opens with a salvo from five guns, then alternates guns 2 and 3 by the parity of volley.
 */
#include "enemy/boss/BossUfoD.h"

#include "enemy/boss/BossUfoCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoD, BossUfo, 0x5e0bd8a5)

BossUfoD::BossUfoD() : BossUfo(VARIANT_D) {}

void BossUfoD::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoD::local_onStateChange() { runCycle(); }

void BossUfoD::construct() { BossUfoDConstructRpc(this).send(); }

void BossUfoD::local_construct() { constructVariant(); }

void BossUfoD::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  if (volley == 0) {
    aimAt(0, bottomLeft(), speed);
    aimAt(5, bottomRight(), speed);
    aimAtShip(1, ship, speed);
    aimAtShip(4, ship, speed);
  }
  // Both guns are aimed in every volley, though only one of them fires.
  aimAtShip(2, ship, speed);
  aimAtShip(3, ship, speed);
}

void BossUfoD::fireTentacles() {
  if (volley == 0) {
    for (std::int32_t k : {0, 5, 1, 4}) fireGun(k);
  }
  // Runs in volley 0 too, adding gun 2 to the opening salvo; volley 1 then picks gun 3, volley 2
  // gun 2.
  fireGun(volley % 2 == 0 ? 2 : 3);
}
