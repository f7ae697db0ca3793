/*
 * Derives firing offsets from a counter and advances and replicates it.
 */
#include "player/FireCycle.h"

#include "core/Packet.h"
#include "player/Weapon.h"

std::int32_t FireCycle::wobble(std::int32_t counter) {
  const std::int32_t w = counter % 4 - 1;
  return w == 2 ? 0 : w;
}

std::int32_t FireCycle::side(std::int32_t counter) { return 2 * (counter % 2) - 1; }

std::int32_t FireCycle::next(std::int32_t counter) {
  // Unsigned addition makes 2147483647 wrap to -2147483648; signed overflow would be undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

void FireCycle::serializeFields(Weapon& weapon, Packet& packet, std::int32_t& counter) {
  // The qualified name bypasses virtual dispatch, so an override may call this without recursing.
  weapon.Weapon::serializeFields(packet);
  packet.doInt(counter);
}
