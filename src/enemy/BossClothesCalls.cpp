/*
 * Binds the clothes boss's calls to BossClothes: the construct and the count of lost pieces are
 * checked and run here, while the death and attack copies change just the target class.
 */
#include "enemy/BossClothesCalls.h"

#include "core/Packet.h"
#include "enemy/BossClothes.h"

XAF_REGISTER_GAME_CLASS(BossClothesConstructRpc, RPC, 0x63b6b8f1)
XAF_REGISTER_GAME_CLASS(BossClothesSetClothesLostRpc, RPC, 0x054b4bc3)
XAF_REGISTER_GAME_CLASS(BossClothesOnDeathRpc, RPC, 0xb72a228f)
XAF_REGISTER_GAME_CLASS(BossClothesAttackRpc, RPC, 0xdda994e4)

const RuntimeClass* BossClothesCall::getTargetClass() const { return &BossClothes::staticClass(); }

BossClothes& BossClothesCall::boss() const { return *static_cast<BossClothes*>(target); }

bool BossClothesConstructRpc::isWellFormed() const { return BossClothesCall::isWellFormed() && isUnconstructed(); }

void BossClothesConstructRpc::execute() { boss().local_construct(); }

void BossClothesSetClothesLostRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(n);
}

bool BossClothesSetClothesLostRpc::isWellFormed() const {
  // The limit belongs to the individual boss, so the check goes through the target. The base check
  // must stay first: && keeps boss() from being reached when it fails.
  return BossClothesCall::isWellFormed() && boss().isValidClothesLost(n);
}

void BossClothesSetClothesLostRpc::execute() { boss().local_setClothesLost(n); }

const RuntimeClass* BossClothesOnDeathRpc::getTargetClass() const { return &BossClothes::staticClass(); }

const RuntimeClass* BossClothesAttackRpc::getTargetClass() const { return &BossClothes::staticClass(); }
