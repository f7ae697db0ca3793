#pragma once
// One player profile: the name, the id that names its save games, the career statistics, medals
// and unlockables, the mission difficulty, the save-game flags and the counters a restored save
// game is capped by. The profile file stores ten of them as 464-byte images, field by field in
// little-endian order:
//
//   0 name (256 bytes, NUL-terminated UTF-8)   256 profileId   260 zero padding
//   264 careerStats (the 96-byte statistics image)   360 medalCounts (13 × 32-bit)
//   412 bUnlocked (7 bytes)   419 zero   420 unlockableOptions (7 × 32-bit)   448 difficulty
//   452 bHasSavegame (2 bytes)   454 zero padding   456 savedLives   460 lastPowerLevel
//
// A profile also owns its two save-game files, "<profile file>.W%08x" and ".P%08x" after its id:
// a 16-byte MD5 digest of the digest constant followed by the payload, then the payload.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/FixedUTF8String.h"
#include "core/Packet.h"
#include "core/UString.h"
#include "player/Stats.h"
#include "runtime/ProfileManager.h"

class ProfileData {
 public:
  static constexpr std::size_t STORED_SIZE = ProfileManager::PROFILE_DATA_SIZE;
  // Offsets of the fields in the stored image.
  static constexpr std::size_t NAME_OFFSET = 0;
  static constexpr std::size_t PROFILE_ID_OFFSET = 256;
  static constexpr std::size_t CAREER_STATS_OFFSET = 264;
  static constexpr std::size_t MEDAL_COUNTS_OFFSET = 360;
  static constexpr std::size_t UNLOCKED_OFFSET = 412;
  static constexpr std::size_t UNLOCKABLE_OPTIONS_OFFSET = 420;
  static constexpr std::size_t DIFFICULTY_OFFSET = 448;
  static constexpr std::size_t HAS_SAVEGAME_OFFSET = 452;
  static constexpr std::size_t SAVED_LIVES_OFFSET = 456;
  static constexpr std::size_t LAST_POWER_LEVEL_OFFSET = 460;
  // The most difficult mission.
  static constexpr std::int32_t MAX_DIFFICULTY = 2;
  // A save game is its digest followed by the payload.
  static constexpr std::size_t SAVEGAME_DIGEST_SIZE = 16;

  // A reset profile with a new id.
  ProfileData();

  // Empties the profile: no name, a new profileId from two draws of the engine's generator, every
  // counter, flag and option 0.
  void reset();
  // True for a free slot (no name).
  bool isEmpty() const { return name.data()[0] == 0; }

  // --- the stored image ---
  // Writes the STORED_SIZE bytes of the image; the padding is zero.
  void store(std::uint8_t* bytes) const;
  // Reads the image. Values used as indices or switches are brought into range (difficulty
  // 0..2, flags and options 0..1), whatever the file held.
  void load(const std::uint8_t* bytes);

  // --- unlockables ---
  // True when the current role plays a solo game and the unlockable's option is on.
  bool isUnlockableActive(std::int32_t unlockable) const;

  // --- save games (kind: SavegameKind) ---
  // The save game's path: the profile file's path, ".W" or ".P", and profileId as eight
  // lower-case hex digits. Any other kind is a fatal error.
  UString getSavegameFile(std::int32_t kind) const;
  // Replaces the save game of the kind with the packet's bytes (written so far, or all of a
  // reading packet) behind their digest. The flag is set only when the whole file was written;
  // a failed save leaves the previous file and the flag as they were.
  void saveSavegamePacket(std::int32_t kind, const Packet& packet);
  // The save game of the kind as a reading packet at the payload's first byte; null (and the
  // file and flag left alone) when the flag is clear, the file is missing, short or damaged.
  std::unique_ptr<Packet> loadSavegamePacket(std::int32_t kind) const;

  // --- fields ---
  FixedUTF8String<256> name;  // empty for a free slot; at most 16 characters once current
  std::uint32_t profileId = 0;
  Stats careerStats;
  std::int32_t medalCounts[MEDAL_COUNT] = {};
  std::uint8_t bUnlocked[UNLOCKABLE_COUNT] = {};          // 0 or 1: the unlockable was earned
  std::int32_t unlockableOptions[UNLOCKABLE_COUNT] = {};  // 0 off, 1 on
  std::int32_t difficulty = 0;                            // 0..MAX_DIFFICULTY
  std::uint8_t bHasSavegame[SAVEGAME_KIND_COUNT] = {};    // 0 or 1, by SavegameKind
  std::int32_t savedLives = 0;                            // the lives a restored save game is capped at
  std::int32_t lastPowerLevel = 0;                        // the power level a restored weapon is capped at
};
