/*
 * Adds up game statistics and converts them to and from a fixed byte image. One table of member
 * pointers sets the order in which counters are stored and loaded, and part of merge walks it too.
 * Packets carry the same image as saved data, so moving an entry in the table changes both
 * formats.
 */
#include "player/Stats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/LittleEndian.h"
#include "core/Packet.h"

namespace {

// The counters in the image's order: the first five stand before playTime.
constexpr std::array<std::int32_t Stats::*, 20> COUNTERS = {
    &Stats::score,         &Stats::scoreBillions,   &Stats::missionsFlown,     &Stats::missionsCompleted,
    &Stats::wavesFlown,    &Stats::shotsFired,      &Stats::shotsImpacted,     &Stats::missilesUsed,
    &Stats::livesLost,     &Stats::powerupsSpawned, &Stats::powerupsCollected, &Stats::foodSpawned,
    &Stats::foodCollected, &Stats::coinsSpawned,    &Stats::coinsCollected,    &Stats::enemiesSpawned,
    &Stats::enemiesKilled, &Stats::healthSpawned,   &Stats::damageDone,        &Stats::largestMultikill};
constexpr std::size_t COUNTERS_BEFORE_TIME = 5;
// Five counters fill bytes 0 to 19; the gap of 4 puts the double on a multiple of eight.
constexpr std::size_t TIME_OFFSET = 24;
constexpr std::size_t LATER_COUNTERS_OFFSET = 32;
// 32 + 4 × 15 + 4 = 96, so a counter added to the table stops the build until the size agrees.
static_assert(LATER_COUNTERS_OFFSET + 4 * (COUNTERS.size() - COUNTERS_BEFORE_TIME) + 4 == Stats::STORED_SIZE);

// Counter 4 lands at byte 16, counter 5 at 32 and counter 19 at 88.
std::size_t offsetOf(std::size_t counter) {
  return counter < COUNTERS_BEFORE_TIME ? 4 * counter : LATER_COUNTERS_OFFSET + 4 * (counter - COUNTERS_BEFORE_TIME);
}

}  // namespace

void Stats::merge(const Stats& other) {
  score = wrappingAdd(score, other.score);
  scoreBillions = wrappingAdd(scoreBillions, other.scoreBillions);
  // Exactly 1000000000 is not carried. 700 million plus 600 million leaves 300 million and one
  // more in scoreBillions. Two scores within the limit sum to at most 2000000000, which still fits
  // in 32 bits.
  if (score > CARRY_LIMIT) {
    score -= CARRY_LIMIT;
    scoreBillions = wrappingAdd(scoreBillions, 1);
  }
  missionsFlown = wrappingAdd(missionsFlown, other.missionsFlown);
  missionsCompleted = wrappingAdd(missionsCompleted, other.missionsCompleted);
  wavesFlown = wrappingAdd(wavesFlown, other.wavesFlown);
  playTime += other.playTime;
  // Stops before the last table entry, largestMultikill, which is merged as a maximum and not as a
  // sum. That entry must therefore stay last.
  for (std::size_t i = COUNTERS_BEFORE_TIME; i + 1 < COUNTERS.size(); ++i)
    this->*COUNTERS[i] = wrappingAdd(this->*COUNTERS[i], other.*COUNTERS[i]);
  // Halving both keeps their ratio, the wave's progress.
  if (healthSpawned > CARRY_LIMIT) {
    healthSpawned /= 2;
    damageDone /= 2;
  }
  largestMultikill = std::max(largestMultikill, other.largestMultikill);
}

void Stats::store(std::uint8_t* bytes) const {
  // Clears the two gaps that no field covers; otherwise leftover memory would be saved or sent.
  std::memset(bytes, 0, STORED_SIZE);
  for (std::size_t i = 0; i < COUNTERS.size(); ++i) writeInt32LE(bytes + offsetOf(i), this->*COUNTERS[i]);
  writeDoubleLE(bytes + TIME_OFFSET, playTime);
}

void Stats::load(const std::uint8_t* bytes) {
  for (std::size_t i = 0; i < COUNTERS.size(); ++i) this->*COUNTERS[i] = readInt32LE(bytes + offsetOf(i));
  playTime = readDoubleLE(bytes + TIME_OFFSET);
}

void Stats::serialize(Packet& packet) {
  std::uint8_t image[STORED_SIZE];
  if (packet.isWriting()) store(image);
  packet.doBytes(image, static_cast<std::int32_t>(STORED_SIZE));
  // After a malformed read the image may not be filled, so the record keeps its old values.
  if (!packet.isWriting() && !packet.isMalformed()) load(image);
}
