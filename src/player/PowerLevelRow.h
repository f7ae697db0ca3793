#pragma once
// The row of a power level in a weapon's pattern table: one row for each level 0 to 9, one that
// replaces them from level 10 and one from level 20 up; there is no upper limit. Below level 0 a
// weapon makes nothing.

#include <cstdint>

// The number of rows: levels 0 to 9, the band 10 to 19, and 20 and above.
inline constexpr std::int32_t POWER_LEVEL_ROWS = 12;

// 0 to 11 for a level of 0 or more; -1 below 0.
inline constexpr std::int32_t powerLevelRow(std::int32_t level) {
  if (level < 0) return -1;
  return level < 10 ? level : (level < 20 ? 10 : 11);
}
