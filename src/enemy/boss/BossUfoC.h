#pragma once
// The UFO boss of planet 7: a red-beam gun on top and four purple-bolt guns in an arc. Both its volleys fire the four
// bolts at a player; the beam, aimed at the player as the cycle starts, fires with the second.
//
// The boss wave builds it on every machine (see BossUfo); the fight is the base's cycle.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoC : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoC)

 public:
  static constexpr std::int32_t HEALTH = 140000;
  static constexpr std::int32_t POINTS = 250000;
  static constexpr std::int32_t TENTACLES = 5;
  static constexpr Cycle CYCLE = {0.35f, 2.857142857142857, 0.1, 0.4, 2};

  // 250000 points, 5 empty tentacle pointers.
  BossUfoC();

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
