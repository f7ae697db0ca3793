/*
 * Registers variant C for replication; its constructor only selects the variant.
 */
#include "enemy/boss/BossClothesC.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesC, BossClothes, 0xf0bd742c)

BossClothesC::BossClothesC() : BossClothes(VARIANT_C) {}
