#pragma once
// The remote call of the scooter: its construct, on the server and every client, which no code of
// the game sends (no wave makes scooters); a client may not send it. Its hits and deaths travel
// through the enemy's calls.

#include "core/RuntimeClass.h"
#include "enemy/EnemyCalls.h"

// No arguments. A peer's second construct of a scooter is malformed.
class ScooterConstructRpc : public EnemyCall {
  XAF_DECLARE_CLASS(ScooterConstructRpc)

 public:
  explicit ScooterConstructRpc(XafBase* target = nullptr) : EnemyCall(target) {}
  const RuntimeClass* getTargetClass() const override;
  bool isWellFormed() const override;
  void execute() override;
};
