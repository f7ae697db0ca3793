#include "enemy/boss/BossUfoB.h"

#include <iterator>

#include "core/MathUtils.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoB, BossUfo, 0x5e0bd8a3)

namespace {

constexpr float EIGHTH_TURN = FULL_TURN / 8.0f;

// In creation order, which fixes the UIDs; the index gives the wire order and the role.
const BossUfo::TentacleLayout LAYOUT[] = {
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 1},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, false, 0},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, false, 3},
};

}  // namespace

BossUfoB::BossUfoB() : BossUfo(TENTACLES) { basePoints = POINTS; }

void BossUfoB::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoB::local_onStateChange() { runCycle(CYCLE); }

void BossUfoB::construct() { BossUfoBConstructRpc(this).send(); }

void BossUfoB::local_construct() { constructVariant(HEALTH, LAYOUT, static_cast<std::int32_t>(std::size(LAYOUT))); }

void BossUfoB::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  for (std::int32_t k = 0; k < TENTACLES; ++k)
    aimAtShip(k, ship, speed, SPREAD[static_cast<std::size_t>(k)] * static_cast<float>(volley));
}

void BossUfoB::fireTentacles() {
  for (std::int32_t k = 0; k < TENTACLES; ++k) fireGun(k);
}
