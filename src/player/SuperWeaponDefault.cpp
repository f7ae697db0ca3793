/*
 * Turns one fire of the default super weapon into a single charge, a mine or a missile, created in
 * the shot layer for the weapon's owner.
 */
#include "player/SuperWeaponDefault.h"

#include "net/NetRole.h"
#include "net/NewObject.h"
#include "player/GameControllerInterface.h"
#include "player/SessionRoot.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "render/NamedResources.h"
#include "runtime/ProfileManager.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SuperWeaponDefault, SuperWeapon, 0x7596b9be)

bool SuperWeaponDefault::launchesMines() {
  // THEROLE is tested for null before it is read, and the profile is consulted only in a local
  // game.
  return THEROLE && THEROLE->gameType == NetRole::GAME_LOCAL &&
         SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_ALTERNATIVE_SUPER);
}

void SuperWeaponDefault::local_fire(const Vector3f& position) {
  if (launchesMines()) {
    createObject<SuperMine>(GC->playerShotLayer, getOwner(), position);
    // Leaving here keeps the launch sound for missiles.
    return;
  }
  createObject<SuperMissile>(GC->playerShotLayer, getOwner(), position);
  playPositionalSound(findSound(u"missileLaunch"), position, 0.0f, 0.25f);
}
