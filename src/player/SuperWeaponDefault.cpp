#include "player/SuperWeaponDefault.h"

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "player/GameControllerInterface.h"
#include "player/SessionRoot.h"
#include "player/SuperMine.h"
#include "player/SuperMissile.h"
#include "render/NamedResources.h"
#include "runtime/ProfileManager.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SuperWeaponDefault, SuperWeapon, 0x7596b9be)

bool SuperWeaponDefault::launchesMines() {
  return THEROLE && THEROLE->gameType == NetRole::GAME_LOCAL &&
         SessionRoot::profiles().isUnlockableOptionOn(UNLOCKABLE_ALTERNATIVE_SUPER);
}

void SuperWeaponDefault::local_fire(const Vector3f& position) {
  const bool bMine = launchesMines();
  XAF_ASSERT(THEROLE != NULL);
  XAF_ASSERT(THEROLE->bAllowNewObjectRegistations);
  if (bMine) {
    auto* mine = new SuperMine;
    THEROLE->registerObject(mine, 0);
    mine->construct(getOwner(), position);
    mine->rpcPostReplicate();
    mine->rpcPostConstruct();
    GC->playerShotLayer->rpcAddChild(mine);
    return;
  }
  auto* missile = new SuperMissile;
  THEROLE->registerObject(missile, 0);
  missile->construct(getOwner(), position);
  missile->rpcPostReplicate();
  missile->rpcPostConstruct();
  GC->playerShotLayer->rpcAddChild(missile);
  playPositionalSound(findSound(u"missileLaunch"), position, 0.0f, 0.25f);
}
