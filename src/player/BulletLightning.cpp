/*
 * Turns the shared chain shot into lightning: LOOK supplies the bolt, flares and sounds to the
 * BulletChain constructor, then the damage is set.
 */
#include "player/BulletLightning.h"

#include "player/GameEffects.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletLightning, BulletPersistent, 0x318f584c)

namespace {

const BulletChain::Look LOOK = {
    [] { return GameEffects::get(u"makeLightningBolt").makeLightningBolt(); },
    u"flareSmall:1",
    UColor(0xFFFFFFFFu),
    u"lightningMiss",
    u"lightningHit",
};

}  // namespace

BulletLightning::BulletLightning() : BulletChain(LOOK) {
  damageType = DAMAGE_LIGHTNING;
  damage = 10;
}
