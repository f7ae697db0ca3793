#include "player/SuperWeapon.h"

#include "core/ServerSideScope.h"
#include "player/PlayerObject.h"
#include "player/PlayerRecord.h"
#include "player/SuperWeaponCalls.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SuperWeapon, GameObject, 0x5c0828d9)

void SuperWeapon::tick(double time, double dt) {
  XafBase::tick(time, dt);
  ServerSideScope side;
  if (!side.runs()) return;
  PlayerRecord* player = findPlayer();
  if (!player || !player->controls.bMissilePressed) return;
  // A press is taken once: it stays set on the record until the next control update, which may
  // be several frames away, and a press that finds no missile or no live ship is not kept.
  player->controls.bMissilePressed = false;
  auto* ship = xafCast<PlayerObject>(player->ship.get());
  if (!ship || ship->state != PlayerObject::STATE_ALIVE) return;
  const std::int32_t left = player->missiles;
  if (left <= 0) return;
  player->setMissiles(left - 1);
  fire(ship->position);
}

void SuperWeapon::construct(XafBase* newOwner) { SuperWeaponConstructRpc(this, newOwner).send(); }

void SuperWeapon::fire(const Vector3f& position) { SuperWeaponFireRpc(this, position).send(); }

PlayerRecord* SuperWeapon::findPlayer() const { return dynamic_cast<PlayerRecord*>(owner.get()); }
