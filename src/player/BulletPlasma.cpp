/*
 * Turns the shared chain shot into plasma through its LOOK; the damage uses the neutron type, not
 * one of its own.
 */
#include "player/BulletPlasma.h"

#include "player/GameEffects.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletPlasma, BulletPersistent, 0x44e48566)

namespace {

const BulletChain::Look LOOK = {
    [] { return GameEffects::get(u"makePlasmaBeam").makePlasmaBeam(); },
    u"flareSmall:0",
    UColor(0xFFFF80FFu),
    u"plasmaMiss",
    u"plasmaHit",
};

}  // namespace

BulletPlasma::BulletPlasma() : BulletChain(LOOK) {
  damageType = DAMAGE_NEUTRON;
  damage = 100;
}
