/*
 * Binds the mother hen's calls to BossMotherHen: the construct and the shell stage are checked and
 * run here, while the hit, attack and death copies change just the target class.
 */
#include "enemy/BossMotherHenCalls.h"

#include "core/Packet.h"
#include "enemy/BossMotherHen.h"

XAF_REGISTER_GAME_CLASS(BossMotherHenConstructRpc, RPC, 0x10617509)
XAF_REGISTER_GAME_CLASS(BossMotherHenSetShellStageRpc, RPC, 0xd0d9b0db)
XAF_REGISTER_GAME_CLASS(BossMotherHenOnHitRpc, RPC, 0xe96caf33)
XAF_REGISTER_GAME_CLASS(BossMotherHenAttackRpc, RPC, 0x85f807fc)
XAF_REGISTER_GAME_CLASS(BossMotherHenOnDeathRpc, RPC, 0x6946f8a7)

const RuntimeClass* BossMotherHenCall::getTargetClass() const { return &BossMotherHen::staticClass(); }

// An unchecked cast at run time: it relies on the target being of the class getTargetClass()
// names.
BossMotherHen& BossMotherHenCall::hen() const { return *static_cast<BossMotherHen*>(target); }

bool BossMotherHenConstructRpc::isWellFormed() const {
  return BossMotherHenCall::isWellFormed() && isUnconstructed();
}

void BossMotherHenConstructRpc::execute() { hen().local_construct(); }

void BossMotherHenSetShellStageRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(n);
}

bool BossMotherHenSetShellStageRpc::isWellFormed() const {
  // isValidStage() is static, so the range test needs no hen: stage 8 passes, 9 and -1 do not.
  // execute() then hands n on as it is.
  return BossMotherHenCall::isWellFormed() && BossMotherHen::isValidStage(n);
}

void BossMotherHenSetShellStageRpc::execute() { hen().local_setShellStage(n); }

const RuntimeClass* BossMotherHenOnHitRpc::getTargetClass() const { return &BossMotherHen::staticClass(); }

const RuntimeClass* BossMotherHenAttackRpc::getTargetClass() const { return &BossMotherHen::staticClass(); }

const RuntimeClass* BossMotherHenOnDeathRpc::getTargetClass() const { return &BossMotherHen::staticClass(); }
