/*
 * Binds the sphere ship's calls to BossSphereship: the construct is checked and run here, while
 * the attack, hit and death copies change just the target class.
 */
#include "enemy/BossSphereshipCalls.h"

#include "enemy/BossSphereship.h"

XAF_REGISTER_GAME_CLASS(BossSphereshipConstructRpc, RPC, 0xb44b705a)
XAF_REGISTER_GAME_CLASS(BossSphereshipAttackRpc, RPC, 0x0b0e5ced)
XAF_REGISTER_GAME_CLASS(BossSphereshipOnHitRpc, RPC, 0x1d95eb04)
XAF_REGISTER_GAME_CLASS(BossSphereshipOnDeathRpc, RPC, 0x9127ebb8)

const RuntimeClass* BossSphereshipConstructRpc::getTargetClass() const { return &BossSphereship::staticClass(); }

bool BossSphereshipConstructRpc::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

// This call derives straight from EnemyCall, so it casts the target itself; the cast must name the
// same class as getTargetClass().
void BossSphereshipConstructRpc::execute() { static_cast<BossSphereship*>(target)->local_construct(); }

const RuntimeClass* BossSphereshipAttackRpc::getTargetClass() const { return &BossSphereship::staticClass(); }

const RuntimeClass* BossSphereshipOnHitRpc::getTargetClass() const { return &BossSphereship::staticClass(); }

const RuntimeClass* BossSphereshipOnDeathRpc::getTargetClass() const { return &BossSphereship::staticClass(); }
