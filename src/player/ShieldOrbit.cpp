/*
 * Moves a shield round its owner's ship from a few numbers: time advances the angle, and the angle
 * gives roll and position. Call advance before place, or the shield lags one step behind its
 * angle.
 */
#include "player/ShieldOrbit.h"

#include <cmath>

#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/GameObject.h"
#include "player/PlayerRecord.h"

void ShieldOrbit::advance(double dt) {
  orbitAngle += angularSpeed * static_cast<float>(dt);
  // fmod keeps the sign of its dividend, so -0.5 stays -0.5 and needs a full turn added, giving
  // about 5.78.
  const bool bNegative = orbitAngle < 0.0f;
  orbitAngle = std::fmod(orbitAngle, FULL_TURN);
  if (bNegative) orbitAngle += FULL_TURN;
  // fmod of a tiny negative angle plus a full turn rounds up to the full turn itself.
  if (orbitAngle >= FULL_TURN) orbitAngle = 0.0f;
}

void ShieldOrbit::place(GameObject& shield, float turn) const {
  const float a = angleOffset + orbitAngle;
  // Set before the ship is looked up, so the shield keeps turning even with no ship to circle.
  shield.setRoll(a + turn);
  auto* player = dynamic_cast<PlayerRecord*>(shield.getOwner());
  const auto* ship = player ? dynamic_cast<GameObject*>(player->ship.get()) : nullptr;
  if (!ship) return;
  shield.setPosition(ship->position + Vector3f(radius * std::cos(a), radius * std::sin(a), 0.0f));
}

void ShieldOrbit::serialize(Packet& packet) {
  packet.doFloat16(angularSpeed);
  packet.doFloat16(orbitAngle);
  packet.doFloat16(angleOffset);
  packet.doFloat16(radius);
}

bool ShieldOrbit::isSyncTick() {
  const NetRole* role = THEROLE;
  // Counts 0, 100 and 200 pass, 150 does not. The side is not tested here; SpinShield asks from
  // within its server scope.
  return role && role->bNetTick && role->netTickCount % SYNC_TICKS == 0;
}

void ShieldOrbit::breakOnServer(GameObject& shield) {
  if (ServerSideScope side; side.runs()) shield.bDeleted = true;
}
