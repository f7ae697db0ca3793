/*
 * Carries the chicken's construct, skin and banking flag between machines. Skin and banking write
 * one value each behind the fields of RPC, and every execute hands over to the chicken's matching
 * local_ body. The hit, death and attack calls supply only their target class.
 */
#include "enemy/ChickenCalls.h"

#include "core/Packet.h"
#include "enemy/Chicken.h"

XAF_REGISTER_GAME_CLASS(ChickenConstructRpc, RPC, 0x9bea861d)
XAF_REGISTER_GAME_CLASS(ChickenSetSkinRpc, RPC, 0xd65c7aae)
XAF_REGISTER_GAME_CLASS(ChickenSetBankingRpc, RPC, 0xe5aca040)
XAF_REGISTER_GAME_CLASS(ChickenOnHitRpc, RPC, 0x46802a47)
XAF_REGISTER_GAME_CLASS(ChickenOnDeathRpc, RPC, 0xc370b4bb)
XAF_REGISTER_GAME_CLASS(ChickenAttackRpc, RPC, 0xfd109190)

const RuntimeClass* ChickenCall::getTargetClass() const { return &Chicken::staticClass(); }

// An unchecked cast: the target must be a Chicken or derived from it, such as the kamikaze.
Chicken& ChickenCall::chicken() const { return *static_cast<Chicken*>(target); }

// The construct has no values of its own to check; what it refuses is a chicken that was
// constructed before.
bool ChickenConstructRpc::isWellFormed() const { return ChickenCall::isWellFormed() && isUnconstructed(); }

void ChickenConstructRpc::execute() { chicken().local_construct(); }

void ChickenSetSkinRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(value);
}

// The program's own call with a bad skin ends in "Unknown skin."; a peer's is only dropped.
bool ChickenSetSkinRpc::isWellFormed() const { return ChickenCall::isWellFormed() && Chicken::isValidSkin(value); }

void ChickenSetSkinRpc::execute() { chicken().local_setSkin(value); }

void ChickenSetBankingRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Both values of the flag are valid, so this call needs no range check like the skin's.
  packet.doBool(bFlag);
}

void ChickenSetBankingRpc::execute() { chicken().local_setBanking(bFlag); }

const RuntimeClass* ChickenOnHitRpc::getTargetClass() const { return &Chicken::staticClass(); }

const RuntimeClass* ChickenOnDeathRpc::getTargetClass() const { return &Chicken::staticClass(); }

const RuntimeClass* ChickenAttackRpc::getTargetClass() const { return &Chicken::staticClass(); }
