#include "enemy/AsteroidCalls.h"

#include "core/Packet.h"
#include "enemy/Asteroid.h"

XAF_REGISTER_GAME_CLASS(AsteroidConstructRpc, RPC, 0x9af6a423)
XAF_REGISTER_GAME_CLASS(AsteroidOnDeathRpc, RPC, 0xeeb19941)

const RuntimeClass* AsteroidConstructRpc::getTargetClass() const { return &Asteroid::staticClass(); }

void AsteroidConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doInt(lava);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(speed);
  packet.doFloat16Rounded(angle);
  packet.doInt(size);
}

// The program's own call with a bad size ends in "Unknown asteroid size."; a peer's is only dropped.
bool AsteroidConstructRpc::isWellFormed() const {
  return EnemyCall::isWellFormed() && isUnconstructed() && Asteroid::isValidSize(size);
}

void AsteroidConstructRpc::execute() {
  static_cast<Asteroid*>(target)->local_construct(lava, position, speed, angle, size);
}

const RuntimeClass* AsteroidOnDeathRpc::getTargetClass() const { return &Asteroid::staticClass(); }
