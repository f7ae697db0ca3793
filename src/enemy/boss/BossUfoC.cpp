#include "enemy/boss/BossUfoC.h"

#include <iterator>

#include "core/MathUtils.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleE.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoC, BossUfo, 0x5e0bd8a4)

namespace {

constexpr float EIGHTH_TURN = FULL_TURN / 8.0f;

// In creation order, which fixes the UIDs; the index gives the wire order and the role.
const BossUfo::TentacleLayout LAYOUT[] = {
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 3},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleE; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, false, 4},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(0.0f, 10.0f, 0.0f), QUARTER_TURN, true, 0},
};

}  // namespace

BossUfoC::BossUfoC() : BossUfo(TENTACLES) { basePoints = POINTS; }

void BossUfoC::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoC::local_onStateChange() { runCycle(CYCLE); }

void BossUfoC::construct() { BossUfoCConstructRpc(this).send(); }

void BossUfoC::local_construct() { constructVariant(HEALTH, LAYOUT, static_cast<std::int32_t>(std::size(LAYOUT))); }

void BossUfoC::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  if (volley == 0) aimAtShip(0, ship, speed);
  for (std::int32_t k = 1; k < TENTACLES; ++k) aimAtShip(k, ship, speed);
}

void BossUfoC::fireTentacles() {
  if (volley == 1) fireGun(0);
  for (std::int32_t k = 1; k < TENTACLES; ++k) fireGun(k);
}
