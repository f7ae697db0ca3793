/*
 * Binds the calls of the base saucer and its variants A to D to their target classes. The
 * constructs share one well-formedness check, and each runs the local_construct() of its own
 * class. The hit, death and state-change copies change just the target class and inherit the rest.
 */
#include "enemy/BossUfoCalls.h"

#include "enemy/BossUfo.h"
#include "enemy/BossUfoA.h"
#include "enemy/BossUfoB.h"
#include "enemy/BossUfoC.h"
#include "enemy/BossUfoD.h"

XAF_REGISTER_GAME_CLASS(BossUfoConstructRpc, RPC, 0x5777d269)
XAF_REGISTER_GAME_CLASS(BossUfoOnHitRpc, RPC, 0x6532bc93)
XAF_REGISTER_GAME_CLASS(BossUfoOnDeathRpc, RPC, 0xea667e07)
XAF_REGISTER_GAME_CLASS(BossUfoAConstructRpc, RPC, 0x88c1a48a)
XAF_REGISTER_GAME_CLASS(BossUfoAOnStateChangeRpc, RPC, 0x35d5b449)
XAF_REGISTER_GAME_CLASS(BossUfoBConstructRpc, RPC, 0x0e1e59cb)
XAF_REGISTER_GAME_CLASS(BossUfoBOnStateChangeRpc, RPC, 0xd91d220a)
XAF_REGISTER_GAME_CLASS(BossUfoCConstructRpc, RPC, 0x937b0f0c)
XAF_REGISTER_GAME_CLASS(BossUfoCOnStateChangeRpc, RPC, 0x7c648fcb)
XAF_REGISTER_GAME_CLASS(BossUfoDConstructRpc, RPC, 0x18d7c44d)
XAF_REGISTER_GAME_CLASS(BossUfoDOnStateChangeRpc, RPC, 0x1fabfd8c)

bool BossUfoConstructCall::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

// The variants' constructs derive from BossUfoConstructCall, not from this class, so each supplies
// its own target class and body.
const RuntimeClass* BossUfoConstructRpc::getTargetClass() const { return &BossUfo::staticClass(); }

void BossUfoConstructRpc::execute() { static_cast<BossUfo*>(target)->local_construct(); }

const RuntimeClass* BossUfoOnHitRpc::getTargetClass() const { return &BossUfo::staticClass(); }

const RuntimeClass* BossUfoOnDeathRpc::getTargetClass() const { return &BossUfo::staticClass(); }

const RuntimeClass* BossUfoAConstructRpc::getTargetClass() const { return &BossUfoA::staticClass(); }

// The cast must agree with getTargetClass() above: if that named BossUfo, another variant could
// reach this cast and the call would be undefined behaviour.
void BossUfoAConstructRpc::execute() { static_cast<BossUfoA*>(target)->local_construct(); }

// The state-change copies derive from the game object's call, not from EnemyCall, so the construct
// check does not apply to them.
const RuntimeClass* BossUfoAOnStateChangeRpc::getTargetClass() const { return &BossUfoA::staticClass(); }

const RuntimeClass* BossUfoBConstructRpc::getTargetClass() const { return &BossUfoB::staticClass(); }

void BossUfoBConstructRpc::execute() { static_cast<BossUfoB*>(target)->local_construct(); }

const RuntimeClass* BossUfoBOnStateChangeRpc::getTargetClass() const { return &BossUfoB::staticClass(); }

const RuntimeClass* BossUfoCConstructRpc::getTargetClass() const { return &BossUfoC::staticClass(); }

void BossUfoCConstructRpc::execute() { static_cast<BossUfoC*>(target)->local_construct(); }

const RuntimeClass* BossUfoCOnStateChangeRpc::getTargetClass() const { return &BossUfoC::staticClass(); }

const RuntimeClass* BossUfoDConstructRpc::getTargetClass() const { return &BossUfoD::staticClass(); }

// A further variant needs the same set: registration, target class and a body casting to that
// class.
void BossUfoDConstructRpc::execute() { static_cast<BossUfoD*>(target)->local_construct(); }

const RuntimeClass* BossUfoDOnStateChangeRpc::getTargetClass() const { return &BossUfoD::staticClass(); }
