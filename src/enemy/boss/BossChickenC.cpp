/*
 * Picks row C of the base's table and adds no behaviour.
 */
#include "enemy/boss/BossChickenC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossChickenC, BossChicken, 0xada3914f)

BossChickenC::BossChickenC() : BossChicken(VARIANT_C) {}
