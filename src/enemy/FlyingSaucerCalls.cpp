/*
 * Ties the saucer's remote calls to FlyingSaucer as their target class and carries the construct
 * call's variant from the packet, through its range check, to local_construct.
 */
#include "enemy/FlyingSaucerCalls.h"

#include "core/Packet.h"
#include "enemy/FlyingSaucer.h"

XAF_REGISTER_GAME_CLASS(FlyingSaucerConstructRpc, RPC, 0xbd1826b4)
XAF_REGISTER_GAME_CLASS(FlyingSaucerOnDeathRpc, RPC, 0xd6bf4392)
XAF_REGISTER_GAME_CLASS(FlyingSaucerAttackRpc, RPC, 0x98cd2187)

const RuntimeClass* FlyingSaucerConstructRpc::getTargetClass() const { return &FlyingSaucer::staticClass(); }

void FlyingSaucerConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The same function writes and reads the call, so the variant has to stay after the base fields
  // on both ends.
  packet.doInt(variant);
}

// The program's own call with a bad variant fails its assertion; a peer's is only dropped.
bool FlyingSaucerConstructRpc::isWellFormed() const {
  // With VARIANT_COUNT at 4, a variant of 3 passes, while 4 or -1 does not.
  return EnemyCall::isWellFormed() && isUnconstructed() && FlyingSaucer::isValidVariant(variant);
}

void FlyingSaucerConstructRpc::execute() { static_cast<FlyingSaucer*>(target)->local_construct(variant); }

const RuntimeClass* FlyingSaucerOnDeathRpc::getTargetClass() const { return &FlyingSaucer::staticClass(); }

const RuntimeClass* FlyingSaucerAttackRpc::getTargetClass() const { return &FlyingSaucer::staticClass(); }
