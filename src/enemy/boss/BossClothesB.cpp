/*
 * Registers variant B for replication; its constructor only selects the variant.
 */
#include "enemy/boss/BossClothesB.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BossClothesB, BossClothes, 0xf0bd742b)

BossClothesB::BossClothesB() : BossClothes(VARIANT_B) {}
