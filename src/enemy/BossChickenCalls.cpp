/*
 * Binds the chicken bosses' calls to their target classes and bodies: a construct carries x, is
 * checked, then runs local_construct(), while the hit, death and attack copies change just the
 * target class.
 */
#include "enemy/BossChickenCalls.h"

#include "core/Packet.h"
#include "enemy/BossChicken.h"
#include "enemy/BossChickenA.h"

XAF_REGISTER_GAME_CLASS(BossChickenConstructRpc, RPC, 0xc33f4d74)
XAF_REGISTER_GAME_CLASS(BossChickenAConstructRpc, RPC, 0x6d7880f5)
XAF_REGISTER_GAME_CLASS(BossChickenOnHitRpc, RPC, 0x0f06c51e)
XAF_REGISTER_GAME_CLASS(BossChickenOnDeathRpc, RPC, 0xf76dba52)
XAF_REGISTER_GAME_CLASS(BossChickenAttackRpc, RPC, 0x0e27c047)

const RuntimeClass* BossChickenCall::getTargetClass() const { return &BossChicken::staticClass(); }

// static_cast checks nothing at run time, so the target must already be of the class
// getTargetClass() names.
BossChicken& BossChickenCall::boss() const { return *static_cast<BossChicken*>(target); }

// BossChickenAConstructRpc inherits this layout, so a field added here changes both constructs.
void BossChickenConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doFloat16Rounded(x);
}

bool BossChickenConstructRpc::isWellFormed() const { return BossChickenCall::isWellFormed() && isUnconstructed(); }

void BossChickenConstructRpc::execute() { boss().local_construct(x); }

const RuntimeClass* BossChickenAConstructRpc::getTargetClass() const { return &BossChickenA::staticClass(); }

// The cast makes the lookup of local_construct() start in BossChickenA.
void BossChickenAConstructRpc::execute() { static_cast<BossChickenA&>(boss()).local_construct(x); }

const RuntimeClass* BossChickenOnHitRpc::getTargetClass() const { return &BossChicken::staticClass(); }

const RuntimeClass* BossChickenOnDeathRpc::getTargetClass() const { return &BossChicken::staticClass(); }

const RuntimeClass* BossChickenAttackRpc::getTargetClass() const { return &BossChicken::staticClass(); }
