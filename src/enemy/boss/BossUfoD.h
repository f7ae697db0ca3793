#pragma once
// The UFO boss of planet 10: two red-beam guns on top, two thick-laser guns at the sides and two egg guns below. Its
// first volley fires both beams from the bottom corners, both lasers at a player and the left egg gun; the seven after
// it, 0.2 s apart, one egg each at a player, the left and the right egg gun in turn.
//
// The boss wave builds it on every machine (see BossUfo); the fight is the base's cycle.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoD : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoD)

 public:
  static constexpr std::int32_t HEALTH = 180000;
  static constexpr std::int32_t POINTS = 500000;
  static constexpr std::int32_t TENTACLES = 6;
  static constexpr Cycle CYCLE = {0.4f, 2.5, 0.1, 0.1, 8};

  // 500000 points, 6 empty tentacle pointers.
  BossUfoD();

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
