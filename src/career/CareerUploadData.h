#pragma once
// The record the career upload posts as "PROfile": 512 bytes, little-endian, the current
// profile's career behind the identity header of the high-score record, proven the same way.
//
//   0 digest (16)   16..104 the identity header (ScoreUploadData)   104 profileName (256 bytes as
//   stored)   360 profileId   364 score   368 scoreBillions   372 playTime (whole seconds, toward
//   zero)   376 missionsFlown   380 missionsCompleted   384 wavesFlown   388 the fifteen counters
//   from shotsFired to largestMultikill (statistics fields 5..19, at 388 + 4 × (field − 5))
//   448 the thirteen medal counts   500 12 zero bytes

#include <array>
#include <cstddef>
#include <cstdint>

class GameConfiguration;
class ProfileData;

class CareerUploadData {
 public:
  static constexpr std::size_t SIZE = 512;
  // --- byte offsets ---
  static constexpr std::size_t PROFILE_NAME_OFFSET = 104;
  static constexpr std::size_t PROFILE_ID_OFFSET = 360;
  static constexpr std::size_t SCORE_OFFSET = 364;
  static constexpr std::size_t SCORE_BILLIONS_OFFSET = 368;
  static constexpr std::size_t PLAY_TIME_OFFSET = 372;
  static constexpr std::size_t MISSIONS_FLOWN_OFFSET = 376;
  static constexpr std::size_t MISSIONS_COMPLETED_OFFSET = 380;
  static constexpr std::size_t WAVES_FLOWN_OFFSET = 384;
  static constexpr std::size_t COUNTERS_OFFSET = 388;  // statistics field 5 (shotsFired)
  static constexpr std::size_t COUNTER_COUNT = 15;
  static constexpr std::size_t MEDAL_COUNTS_OFFSET = 448;
  static constexpr std::size_t ZERO_TAIL_OFFSET = 500;

  // Every byte zero.
  CareerUploadData() = default;

  // Zeroes the record, copies the identity and the profile's career, then signs it.
  void fill(const GameConfiguration& configuration, const ProfileData& profile, std::uint32_t digestConstant);
  // A play time as sent: whole seconds toward zero, 0 for a value no int32 holds.
  static std::int32_t playTimeSeconds(double seconds);

  std::array<std::uint8_t, SIZE> bytes{};
};
