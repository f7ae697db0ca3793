#pragma once
// The UFO boss of planet 4: four egg guns in an arc. Each of its three volleys fires four eggs at one player: together
// on the first, then spread by 50 and 100 units to each side, then by 100 and 200.

#include <array>
#include <cstdint>

#include "core/RuntimeClass.h"
#include "enemy/boss/BossUfo.h"

class BossUfoB : public BossUfo {
  XAF_DECLARE_CLASS(BossUfoB)

 public:
  // Each gun's aim beside the ship per volley, t0 to t3.
  static constexpr std::array<float, 4> SPREAD = {-100.0f, -50.0f, 50.0f, 100.0f};

  BossUfoB();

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
