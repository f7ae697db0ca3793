#pragma once
// The ranges of game values that arrive from a peer and that the game's own code would treat as a
// broken invariant (a fatal assertion) if they were out of range. A received call or field that
// fails one of these checks marks its packet malformed, which drops it and counts it like any
// other bad command; the same value produced by this program's own code stays fatal.

#include <cstdint>

namespace PeerValues {

// Sessions hold at most four players, and their colours exist for IDs 0 to 3 only.
inline constexpr std::int32_t PLAYER_ID_COUNT = 4;
// Bonus types 0 to 11.
inline constexpr std::int32_t BONUS_TYPE_COUNT = 12;
// Weapon types 0 to 6, each with its name.
inline constexpr std::int32_t WEAPON_TYPE_COUNT = 7;

inline bool isPlayerID(std::int32_t id) { return id >= 0 && id < PLAYER_ID_COUNT; }
inline bool isBonusType(std::int32_t type) { return type >= 0 && type < BONUS_TYPE_COUNT; }
inline bool isWeaponType(std::int32_t type) { return type >= 0 && type < WEAPON_TYPE_COUNT; }

}  // namespace PeerValues

namespace PeerValues {

// Planets 0 to 12 index the table of waves per planet.
inline constexpr std::int32_t PLANET_COUNT = 13;
// Difficulties 0 to 2.
inline constexpr std::int32_t DIFFICULTY_COUNT = 3;

inline bool isPlanet(std::int32_t planet) { return planet >= 0 && planet < PLANET_COUNT; }
inline bool isDifficulty(std::int32_t difficulty) { return difficulty >= 0 && difficulty < DIFFICULTY_COUNT; }

}  // namespace PeerValues

namespace PeerValues {

// The HUD's message lines are numbered 1, 2, 3, 8 and 9.
inline bool isMessenger(std::int32_t messenger) {
  return messenger == 1 || messenger == 2 || messenger == 3 || messenger == 8 || messenger == 9;
}
// Music numbers 0 (none) to 7.
inline constexpr std::int32_t MUSIC_COUNT = 8;
inline bool isMusic(std::int32_t music) { return music >= 0 && music < MUSIC_COUNT; }
// Waves 0 to 120: the plan's 121.
inline constexpr std::int32_t WAVE_COUNT = 121;
inline bool isWave(std::int32_t wave) { return wave >= 0 && wave < WAVE_COUNT; }

}  // namespace PeerValues

namespace PeerValues {

// The in-game overlay stacks: 1 the opening story, 2 to 13 before planets 1 to 12, 14 the ending.
inline constexpr std::int32_t FIRST_STACK_TYPE = 1;
inline constexpr std::int32_t LAST_STACK_TYPE = 14;
inline bool isStackType(std::int32_t type) { return type >= FIRST_STACK_TYPE && type <= LAST_STACK_TYPE; }

}  // namespace PeerValues
