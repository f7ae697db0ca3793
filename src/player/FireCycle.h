#pragma once
// The fire counter of the weapons whose pattern moves from one fire to the next (the fork and the
// gatling). The counter counts every fire body on every machine and travels with the weapon's
// fields, so a client that joins while the weapon fires continues the cycle in step. Remainders
// take the sign of the counter, as the weapons have always read it.

#include <cstdint>

class Packet;
class Weapon;

class FireCycle {
 public:
  // (c mod 4) - 1, a 2 read as 0: -1, 0, 1, 0 over four fires.
  static std::int32_t wobble(std::int32_t counter);
  // 2 (c mod 2) - 1: -1 on even counts, +1 on odd ones.
  static std::int32_t side(std::int32_t counter);
  // The count after one more fire; past the largest count it wraps rather than overflow.
  static std::int32_t next(std::int32_t counter);
  // The fields of such a weapon, both ways: the Weapon fields, then the counter as a signed varint.
  static void serializeFields(Weapon& weapon, Packet& packet, std::int32_t& counter);
};
