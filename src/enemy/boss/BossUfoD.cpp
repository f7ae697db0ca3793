#include "enemy/boss/BossUfoD.h"

#include <iterator>

#include "core/MathUtils.h"
#include "enemy/boss/BossUfoCalls.h"
#include "enemy/boss/TentacleA.h"
#include "enemy/boss/TentacleB.h"
#include "enemy/boss/TentacleC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossUfoD, BossUfo, 0x5e0bd8a5)

namespace {

constexpr float EIGHTH_TURN = FULL_TURN / 8.0f;

// In creation order, which fixes the UIDs; the index gives the wire order and the role.
const BossUfo::TentacleLayout LAYOUT[] = {
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * EIGHTH_TURN, false, 2},
    {+[]() -> UfoTentacle* { return new TentacleC; }, Vector3f(20.0f, -20.0f, 0.0f), 7.0f * EIGHTH_TURN, false, 3},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(-40.0f, 0.0f, 0.0f), 3.0f * EIGHTH_TURN, true, 1},
    {+[]() -> UfoTentacle* { return new TentacleA; }, Vector3f(40.0f, 0.0f, 0.0f), EIGHTH_TURN, true, 4},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(-10.0f, 10.0f, 0.0f), QUARTER_TURN, true, 0},
    {+[]() -> UfoTentacle* { return new TentacleB; }, Vector3f(10.0f, 10.0f, 0.0f), QUARTER_TURN, true, 5},
};

}  // namespace

BossUfoD::BossUfoD() : BossUfo(TENTACLES) { basePoints = POINTS; }

void BossUfoD::serializeFields(Packet& packet) { serializeCycle(packet); }

void BossUfoD::local_onStateChange() { runCycle(CYCLE); }

void BossUfoD::construct() { BossUfoDConstructRpc(this).send(); }

void BossUfoD::local_construct() { constructVariant(HEALTH, LAYOUT, static_cast<std::int32_t>(std::size(LAYOUT))); }

void BossUfoD::aimTentacles(double speed) {
  const GameObject* ship = chooseShip();
  if (volley == 0) {
    aimAt(0, bottomLeft(), speed);
    aimAt(5, bottomRight(), speed);
    aimAtShip(1, ship, speed);
    aimAtShip(4, ship, speed);
  }
  aimAtShip(2, ship, speed);
  aimAtShip(3, ship, speed);
}

void BossUfoD::fireTentacles() {
  if (volley == 0) {
    for (std::int32_t k : {0, 5, 1, 4}) fireGun(k);
  }
  fireGun(volley % 2 == 0 ? 2 : 3);
}
