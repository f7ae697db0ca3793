/*
 * Registers variant A for replication; its constructor only selects the variant.
 */
#include "enemy/boss/BossClothesA.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesA, BossClothes, 0xf0bd742a)

BossClothesA::BossClothesA() : BossClothes(VARIANT_A) {}
