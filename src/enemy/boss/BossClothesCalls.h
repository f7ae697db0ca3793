#pragma once
// The remote calls of the clothes boss. Each runs its body on the server and on every client; none
// may be sent by a client. Its hits travel as the chicken boss's do; its own copies of the enemy's
// death and attack are registered for the wire and sent by nothing.

#include "enemy/EnemyCalls.h"
#include "enemy/boss/BossClothes.h"

using BossClothesConstructRpc = EnemyConstructCall<0x63b6b8f1, BossClothes>;

// n: the pieces lost. A peer's n outside 0 to the boss's own clothesCount is malformed.
struct BossClothesSetClothesLostRpc : RemoteCallClass<BossClothesSetClothesLostRpc, 0x054b4bc3, ON_SERVER_AND_CLIENTS,
                                                      BossClothes, &BossClothes::local_setClothesLost, wire::Int> {
  using RemoteCallClass::RemoteCallClass;
  bool isWellFormed() const override {
    return RemoteCallClass::isWellFormed() && object().isValidClothesLost(argument<0>());
  }
};

using BossClothesOnDeathRpc = EnemyOnDeathCall<0xb72a228f, BossClothes>;
using BossClothesAttackRpc = EnemyAttackCall<0xdda994e4, BossClothes>;
