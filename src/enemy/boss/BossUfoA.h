#pragma once
// The UFO boss of planet 1: a red-beam gun in the middle and two thick-laser guns below. Its cycle: a 4 s flight, then
// three volleys: the beam at the bottom left corner; both lasers at a player while the beam's gun swings, four times
// slower, to the bottom right corner; the beam there.
//
// The boss wave builds it on every machine (see BossUfo); the fight is the base's cycle.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoA : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoA)

 public:
  static constexpr std::int32_t HEALTH = 20000;
  static constexpr std::int32_t POINTS = 25000;
  static constexpr std::int32_t TENTACLES = 3;
  static constexpr Cycle CYCLE = {0.25f, 4.0, 1.0, 0.5, 3};
  // The beam gun's swing to the second corner, against the others'.
  static constexpr double SLOW_SWING = 0.25;

  // 25000 points, 3 empty tentacle pointers.
  BossUfoA();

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
