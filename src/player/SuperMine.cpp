/*
 * Lets a dropped mine lie until its fuse runs out, then sets off the shared super explosion. The
 * server's ticks burn the fuse and send the explode call, whose body runs the blast at the mine's
 * position.
 */
#include "player/SuperMine.h"

#include "core/ClientSideScope.h"
#include "core/ServerSideScope.h"
#include "player/Bullet.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/SuperExplosion.h"
#include "player/SuperWeaponCalls.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SuperMine, GameObject, 0x5fbd79f8)

void SuperMine::tick(double time, double dt) {
  // The bDeleted test prevents a second explosion if the mine is ticked again before it is
  // removed.
  if (ServerSideScope side; side.runs() && !bDeleted) {
    fuse -= dt;
    // With a dt of 0.3 the fuse goes 0.7, 0.4, 0.1, -0.2 and fires in the fourth tick.
    if (fuse <= 0.0) {
      SuperMineExplodeRpc(this).send();
      bDeleted = true;
    }
  }
  XafBase::tick(time, dt);
}

void SuperMine::construct(XafBase* newOwner, const Vector3f& newPosition) {
  SuperMineConstructRpc(this, newOwner, newPosition).send();
}

void SuperMine::local_construct(XafBase* newOwner, const Vector3f& newPosition) {
  setOwner(newOwner);
  setPosition(newPosition);
  // Counted in the call's body, so each machine that runs it updates its own wave statistics.
  GC->waveStats.missilesUsed += 1;
  if (ClientSideScope side; side.runs()) {
    // The flare is the mine's child: drawn with it, gone with it.
    if (Bullet::isDetailHigh()) addChild(GameEffects::get(u"makeBigFlare").makeBigFlare(newPosition, FLARE_RATE));
    playPositionalSound(findSound(u"superMine"), newPosition, 0.0f, 0.0f);
  }
}

void SuperMine::local_explode() { SuperExplosion::explode(*this, position, false); }
