/*
 * Packs a profile's career into a fixed-size byte record for upload and signs it. The identity
 * header, the profile fields, the counters and the medal counts go to fixed offsets, and the
 * digest over the record comes last, since it has to cover all of them.
 */
#include "career/CareerUploadData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "career/ProfileData.h"
#include "career/ScoreUploadData.h"
#include "core/LittleEndian.h"

// These checks tie the offsets to the counts: 388 + 4 × 15 = 448, and thirteen medals bring it to
// 500. Adding a counter or a medal without moving the offsets stops the build.
static_assert(CareerUploadData::COUNTERS_OFFSET + 4 * CareerUploadData::COUNTER_COUNT ==
              CareerUploadData::MEDAL_COUNTS_OFFSET);
static_assert(CareerUploadData::MEDAL_COUNTS_OFFSET + 4 * MEDAL_COUNT == CareerUploadData::ZERO_TAIL_OFFSET);
static_assert(CareerUploadData::SIZE % 8 == 0);

void CareerUploadData::fill(const GameConfiguration& configuration, const ProfileData& profile,
                            std::uint32_t digestConstant) {
  // Clearing first means a reused object keeps nothing from an earlier fill, and the tail that no
  // later line writes stays zero.
  bytes.fill(0);
  std::uint8_t* record = bytes.data();
  ScoreUploadData::storeIdentity(configuration, record);
  std::memcpy(record + PROFILE_NAME_OFFSET, profile.name.data(), 256);
  writeUInt32LE(record + PROFILE_ID_OFFSET, profile.profileId);
  const Stats& stats = profile.careerStats;
  writeInt32LE(record + SCORE_OFFSET, stats.score);
  writeInt32LE(record + SCORE_BILLIONS_OFFSET, stats.scoreBillions);
  writeInt32LE(record + PLAY_TIME_OFFSET, playTimeSeconds(stats.playTime));
  writeInt32LE(record + MISSIONS_FLOWN_OFFSET, stats.missionsFlown);
  writeInt32LE(record + MISSIONS_COMPLETED_OFFSET, stats.missionsCompleted);
  writeInt32LE(record + WAVES_FLOWN_OFFSET, stats.wavesFlown);
  // The order here is the order in the record, so a new or moved entry shifts what the receiver
  // reads.
  const std::int32_t counters[COUNTER_COUNT] = {
      stats.shotsFired,        stats.shotsImpacted, stats.missilesUsed,  stats.livesLost,    stats.powerupsSpawned,
      stats.powerupsCollected, stats.foodSpawned,   stats.foodCollected, stats.coinsSpawned, stats.coinsCollected,
      stats.enemiesSpawned,    stats.enemiesKilled, stats.healthSpawned, stats.damageDone,   stats.largestMultikill};
  for (std::size_t i = 0; i < COUNTER_COUNT; ++i) writeInt32LE(record + COUNTERS_OFFSET + 4 * i, counters[i]);
  for (std::size_t i = 0; i < MEDAL_COUNT; ++i)
    writeInt32LE(record + MEDAL_COUNTS_OFFSET + 4 * i, profile.medalCounts[i]);
  const MD5Digest digest = ScoreUploadData::digestOf(record, SIZE, digestConstant);
  std::copy(digest.begin(), digest.end(), record);
}

// 59.9 becomes 59 and -1.5 becomes -1. The range test is written as a negation so that NaN, which
// fails both comparisons, also gives 0.
std::int32_t CareerUploadData::playTimeSeconds(double seconds) {
  const double whole = std::trunc(seconds);
  // A damaged profile may hold anything; a value out of range would be undefined as an int.
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return 0;
  return static_cast<std::int32_t>(whole);
}
