#pragma once
// The UFO boss of planet 4: four egg guns in an arc. Each of its three volleys fires four eggs at one player: together
// on the first, then spread by 50 and 100 units to each side, then by 100 and 200.
//
// The boss wave builds it on every machine (see BossUfo); the fight is the base's cycle.

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoB : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoB)

 public:
  static constexpr std::int32_t HEALTH = 80000;
  static constexpr std::int32_t POINTS = 100000;
  static constexpr std::int32_t TENTACLES = 4;
  static constexpr Cycle CYCLE = {0.3f, 3.3333333333333335, 0.1, 0.4, 3};
  // Each gun's aim beside the ship per volley, t0 to t3.
  static constexpr std::array<float, 4> SPREAD = {-100.0f, -50.0f, 50.0f, 100.0f};

  // 100000 points, 4 empty tentacle pointers.
  BossUfoB();

  // --- operations replaced ---
  // The enemy's fields, the state machine's, volley, the tentacles t0 first.
  void serializeFields(Packet& packet) override;
  // The fight cycle's step.
  void local_onStateChange() override;

  // --- remote call on every machine ---
  void construct();
  // Body: the saucer, its health and its tentacles, the first flight after a second.
  void local_construct();

 protected:
  void aimTentacles(double speed) override;
  void fireTentacles() override;
};
