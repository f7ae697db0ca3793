/*
 * Carries out the blast shared by the super missile and the super mine. Damage and the removal of
 * enemy shots come before the client check; ring, burst, shake and sound come after it and are for
 * clients alone. The source must still exist during the call, as it is passed on with the damage
 * and plays the sound.
 */
#include "player/SuperExplosion.h"

#include "core/ClientSideScope.h"
#include "core/MathUtils.h"
#include "player/Bullet.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/GameObject.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"
#include "render/Renderable.h"

void SuperExplosion::explode(GameObject& source, const Vector3f& position, bool bMissile) {
  GC->damageAllEnemies(&source, DAMAGE, 0, position);
  GC->enemyShotLayer->rpcDeleteChildren();
  ClientSideScope side;
  if (!side.runs()) return;
  XafBase* effects = GC->effectLayer;
  // Low detail drops the ring but only thins the missile's burst, from 40 sprites to 10.
  const bool bHigh = Bullet::isDetailHigh();
  if (bHigh) {
    // The flag picks the tint here and the burst below: a mine gets a ring but no burst.
    const UColor colour(bMissile ? MISSILE_RING : MINE_RING);
    effects->addChild(
        GameEffects::get(u"makeShockwaveRing").makeShockwaveRing(position, colour, RING_SIZE, RING_START, RING_RATE));
  }
  if (bMissile)
    effects->addChild(new ExplosionBurst(bHigh ? BURST_SPRITES : BURST_SPRITES_LOW, position.x, position.y, position.z,
                                         50.0f, 500.0f, 0.0f, FULL_TURN, 4.0f, 10.0f, UColor(0xffffffffu), 1.0 / 1.5,
                                         1.0 / 1.0));
  GC->shakeScreen(SHAKE_AMPLITUDE, SHAKE_TIME);
  source.playPositionalSound(findSound(u"explosionMissile"), position, 0.0f, 0.25f);
}
