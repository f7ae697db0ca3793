#pragma once
// The UFO boss of planet 1: a red-beam gun in the middle and two thick-laser guns below. Its cycle: a 4 s flight, then
// three volleys: the beam at the bottom left corner; both lasers at a player while the beam's gun swings, four times
// slower, to the bottom right corner; the beam there.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoA : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoA)

 public:
  // The beam gun's swing to the second corner, against the others'.
  static constexpr double SLOW_SWING = 0.25;

  BossUfoA();

  // --- operations replaced ---
  void serializeFields(Packet& packet) override;
  void local_onStateChange() override;

  // --- remote call on every machine ---
  void construct();
  void local_construct();

 protected:
  void aimTentacles(double speed) override;
  void fireTentacles() override;
};
