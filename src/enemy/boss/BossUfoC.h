#pragma once
// The UFO boss of planet 7: a red-beam gun on top and four purple-bolt guns in an arc. Both its volleys fire the four
// bolts at a player; the beam, aimed at the player as the cycle starts, fires with the second.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoC : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoC)

 public:
  BossUfoC();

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
