#pragma once
// The UFO boss of planet 10: two red-beam guns on top, two thick-laser guns at the sides and two egg guns below. Its
// first volley fires both beams from the bottom corners, both lasers at a player and the left egg gun; the seven after
// it, 0.2 s apart, one egg each at a player, the left and the right egg gun in turn.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoD : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoD)

 public:
  BossUfoD();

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
