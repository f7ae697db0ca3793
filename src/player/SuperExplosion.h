#pragma once
// What a super missile or a super mine does when it explodes, on every machine: 10000 damage to
// every enemy that can be hit, every enemy shot removed; on clients the shockwave ring (high
// detail), the missile's explosion burst (40 sprites, 10 on low detail), the screen shake and the
// sound.

#include <cstdint>

#include "core/UColor.h"
#include "core/Vector3f.h"

class GameObject;

struct SuperExplosion {
  static constexpr std::int32_t DAMAGE = 10000;
  static constexpr float SHAKE_AMPLITUDE = 0.15f;
  static constexpr float SHAKE_TIME = 0.75f;
  static constexpr float RING_SIZE = 800.0f;
  static constexpr double RING_START = 0.25;
  static constexpr double RING_RATE = 1.25;
  static constexpr std::uint32_t MISSILE_RING = 0xffff8000u;
  static constexpr std::uint32_t MINE_RING = 0xff00c0ffu;
  static constexpr std::int32_t BURST_SPRITES = 40;
  static constexpr std::int32_t BURST_SPRITES_LOW = 10;

  // The source credits its owner with the kills.
  static void explode(GameObject& source, const Vector3f& position, bool bMissile);
};
