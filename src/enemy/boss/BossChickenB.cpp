/*
 * Picks row B of the base's table and adds no behaviour.
 */
#include "enemy/boss/BossChickenB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenB, BossChicken, 0xada3914e)

BossChickenB::BossChickenB() : BossChicken(VARIANT_B) {}
