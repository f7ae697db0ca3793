/*
 * Drives the chain shots held among the weapon's own children. The start and stop of held fire go
 * out as remote calls whose bodies switch the shots on or off, while fire makes the existing shots
 * strike and creates none.
 */
#include "player/WeaponChain.h"

#include "core/ChildIterator.h"
#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/BulletChain.h"
#include "player/PersistentWeaponCalls.h"
#include "player/PlayerObject.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(WeaponChain, Weapon, 0x38dfc6c1)

template <typename Visit>
void WeaponChain::forEachChainShot(Visit&& visit) {
  // Children of other classes fail the cast and are skipped, so the weapon may hold them beside
  // its chain shots.
  for (ChildIterator it(this, 0); !it.bDone; it.next())
    if (auto* shot = dynamic_cast<BulletChain*>(static_cast<XafBase*>(it.current))) visit(*shot);
}

void WeaponChain::fire() {
  forEachChainShot([](BulletChain& shot) { shot.strike(); });
  // Recoil follows the strikes and is left out when the player has no ship.
  if (PlayerObject* ship = getShip()) ship->recoil(RECOIL, RECOIL_DECAY);
}

void WeaponChain::onFireStart() { WeaponChainFireStartRpc(this).send(); }

void WeaponChain::onFireStop() { WeaponChainFireStopRpc(this).send(); }

void WeaponChain::local_onFireStart() {
  forEachChainShot([](BulletChain& shot) { shot.setActive(true); });
}

void WeaponChain::local_onFireStop() {
  forEachChainShot([](BulletChain& shot) { shot.setActive(false); });
}

void WeaponChain::addChainShot(BulletChain* (*make)(), const Vector3f& muzzle, float aimAngle, float coneAngle,
                               std::int32_t damage, float widthFactor) {
  // The callback constructs the new shot with the weapon's owner, whatever class make returns.
  createObjectMadeBy(this, make, [&](BulletChain& made) {
    made.construct(getOwner(), muzzle, aimAngle, coneAngle, damage, widthFactor);
  });
}
