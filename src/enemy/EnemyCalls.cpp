/*
 * Carries an enemy's calls over the wire: serialize moves the arguments, isWellFormed vets them
 * where a call has extra conditions, and execute runs the matching local_ body. One serialize
 * serves both reading and writing, so its field order is the wire format and the RPC base's part
 * comes first. The bodies reach their enemy through a single cast of target, which relies on
 * getTargetClass.
 */
#include "enemy/EnemyCalls.h"

#include "core/Packet.h"
#include "enemy/Enemy.h"
#include "enemy/Navigator.h"
#include "player/GameObject.h"

XAF_REGISTER_GAME_CLASS(EnemyConstructRpc, RPC, 0xd138fa06)
XAF_REGISTER_GAME_CLASS(EnemyAddCarriedRpc, RPC, 0x1918f764)
XAF_REGISTER_GAME_CLASS(EnemySetHealthRpc, RPC, 0x46e46ca3)
XAF_REGISTER_GAME_CLASS(EnemyOnHitRpc, RPC, 0xa4486ab0)
XAF_REGISTER_GAME_CLASS(EnemyOnDeathRpc, RPC, 0x778f1a64)
XAF_REGISTER_GAME_CLASS(EnemyAttackRpc, RPC, 0xbcb46619)

const RuntimeClass* EnemyCall::getTargetClass() const { return &Enemy::staticClass(); }

Enemy& EnemyCall::enemy() const { return *static_cast<Enemy*>(target); }

// Either pointer being set blocks another construct, which would replace both.
bool EnemyCall::isUnconstructed() const { return !enemy().navigator.get() && !enemy().carried.get(); }

bool EnemyConstructRpc::isWellFormed() const { return EnemyCall::isWellFormed() && isUnconstructed(); }

void EnemyConstructRpc::execute() { enemy().local_construct(); }

void EnemyAddCarriedRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(pickup);
}

bool EnemyAddCarriedRpc::isWellFormed() const {
  // The same checks as a peer's own add of the pickup to the holder.
  const XafBase* holder = enemy().carried.get();
  // The holder must exist because local_addCarried asserts it, and a pickup that still has a
  // parent is refused.
  return EnemyCall::isWellFormed() && pickup && holder && !pickup->parent && holder->mayAdoptFromPeer(pickup);
}

void EnemyAddCarriedRpc::execute() { enemy().local_addCarried(pickup); }

void EnemySetHealthRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(value);
}

void EnemySetHealthRpc::execute() { enemy().local_setHealth(value); }

void EnemyOnHitRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doBool(bFatal);
}

void EnemyOnHitRpc::execute() { enemy().local_onHit(position.x, position.y, position.z, bFatal); }

void EnemyOnDeathRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The killer may be null; local_onDeath then credits nobody.
  packet.doPointer(killer);
}

void EnemyOnDeathRpc::execute() { enemy().local_onDeath(killer); }

void EnemyAttackRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPlanarRounded(position);
  packet.doInt(kind);
}

void EnemyAttackRpc::execute() { enemy().local_attack(position, kind); }
