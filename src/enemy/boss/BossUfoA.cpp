#include "enemy/boss/BossUfoA.h"

#include <iterator>

#include "core/MathUtils.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoA, BossUfo, 0x5e0bd8a2)

namespace {

constexpr float EIGHTH_TURN = FULL_TURN / 8.0f;

// In creation order, which fixes the UIDs; the index gives the wire order and the role.
const BossUfo::TentacleLayout LAYOUT[] = {
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(0.0f, 0.0f, 0.0f), QUARTER_TURN, true, 0},
};

}  // namespace

BossUfoA::BossUfoA() : BossUfo(TENTACLES) { basePoints = POINTS; }

void BossUfoA::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoA::local_onStateChange() { runCycle(CYCLE); }

void BossUfoA::construct() { BossUfoAConstructRpc(this).send(); }

void BossUfoA::local_construct() { constructVariant(HEALTH, LAYOUT, static_cast<std::int32_t>(std::size(LAYOUT))); }

void BossUfoA::aimTentacles(double speed) {
  if (volley == 0) aimAt(0, bottomLeft(), speed);
  // The beam's gun swings slowly while the lasers fire.
  if (volley == 1) aimAt(0, bottomRight(), SLOW_SWING * speed);
  const GameObject* ship = chooseShip();
  aimAtShip(1, ship, speed);
  aimAtShip(2, ship, speed);
}

void BossUfoA::fireTentacles() {
  if (volley == 0 || volley == 2) fireGun(0);
  if (volley == 1) {
    fireGun(1);
    fireGun(2);
  }
}
