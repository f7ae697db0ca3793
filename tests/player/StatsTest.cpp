/*
 * Checks how two stat records merge, how a reset record behaves in a merge, and how a record is
 * laid out in its stored image. Counters are picked through pointers to members, so one loop can
 * set or compare whichever fields a case names. The merge tests compare whole records as well as
 * single counters, to catch changes to fields that should stay put. The last test sends one filled
 * record through the raw image and then through a packet, and ends with a packet too short to hold
 * a record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "core/Packet.h"
#include "player/Stats.h"

namespace {

// Sets the one counter that the member pointer selects and leaves the others as default
// construction made them, so a case states only the field it is about.
Stats with(std::int32_t Stats::*counter, std::int32_t value) {
  Stats stats;
  stats.*counter = value;
  return stats;
}

TEST(Stats, MergeCarriesHalvesAndKeepsTheLargestMultikill) {
  struct Case {
    const char* what;
    Stats into;
    Stats other;
    std::int32_t Stats::*counter;
    std::int32_t expected;
    std::int32_t Stats::*second;  // a second counter to check, or null
    std::int32_t expectedSecond;
  };
  // The sum 1,000,000,002 is over the limit, so it halves to 500,000,001. Damage is halved in the
  // same step with integer division: 5 + 2 = 7 becomes 3.
  Stats health;
  health.healthSpawned = 1000000000;
  health.damageDone = 5;
  Stats moreHealth;
  moreHealth.healthSpawned = 2;
  moreHealth.damageDone = 2;
  // The pairs around 1,000,000,000 pin the limit as exclusive: a sum equal to it stays whole, and
  // one more carries, leaving score 1 and one billion.
  const Case cases[] = {
      {"a score of 1,000,000,001 carries", with(&Stats::score, 999999999), with(&Stats::score, 2), &Stats::score, 1,
       &Stats::scoreBillions, 1},
      {"exactly 1,000,000,000 stays", with(&Stats::score, 999999999), with(&Stats::score, 1), &Stats::score, 1000000000,
       &Stats::scoreBillions, 0},
      {"billions add up", with(&Stats::scoreBillions, 2), with(&Stats::scoreBillions, 3), &Stats::scoreBillions, 5,
       nullptr, 0},
      {"health past the limit halves with damage", health, moreHealth, &Stats::healthSpawned, 500000001,
       &Stats::damageDone, 3},
      {"health at the limit stays", with(&Stats::healthSpawned, 999999999), with(&Stats::healthSpawned, 1),
       &Stats::healthSpawned, 1000000000, nullptr, 0},
      {"multikill 12 with 31", with(&Stats::largestMultikill, 12), with(&Stats::largestMultikill, 31),
       &Stats::largestMultikill, 31, nullptr, 0},
      {"multikill 31 with 12", with(&Stats::largestMultikill, 31), with(&Stats::largestMultikill, 12),
       &Stats::largestMultikill, 31, nullptr, 0},
      {"a plain counter adds", with(&Stats::coinsCollected, 40), with(&Stats::coinsCollected, 2),
       &Stats::coinsCollected, 42, nullptr, 0},
      {"a sum past INT32_MAX wraps", with(&Stats::shotsFired, std::numeric_limits<std::int32_t>::max()),
       with(&Stats::shotsFired, 2), &Stats::shotsFired, std::numeric_limits<std::int32_t>::min() + 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case table is const, so the merge works on a copy; c.other stays as the reference for
    // the check after it.
    Stats merged = c.into;
    const Stats other = c.other;
    merged.merge(other);
    EXPECT_EQ(c.expected, merged.*c.counter);
    if (c.second) {
      EXPECT_EQ(c.expectedSecond, merged.*c.second);
    }
    EXPECT_EQ(c.other, other) << "the other record is not changed";
  }
}

TEST(Stats, MergingAResetRecordChangesNothingAndTimeAdds) {
  Stats stats;
  // Counting up gives the seven counters the distinct values 1 to 7, so a mix-up between two of
  // them would show.
  std::int32_t value = 1;
  for (std::int32_t Stats::*counter : {&Stats::score, &Stats::missionsFlown, &Stats::wavesFlown, &Stats::shotsFired,
                                       &Stats::enemiesKilled, &Stats::damageDone, &Stats::largestMultikill})
    stats.*counter = value++;
  stats.playTime = 12.5;
  // A counter is set first so that reset has something to clear; without that, the 9 would turn up
  // in the merged record.
  Stats cleared = with(&Stats::coinsSpawned, 9);
  cleared.reset();
  const Stats before = stats;
  stats.merge(cleared);
  EXPECT_EQ(before, stats);
  Stats more;
  more.playTime = 0.25;
  stats.merge(more);
  EXPECT_DOUBLE_EQ(12.75, stats.playTime);
}

TEST(Stats, TheStoredImageHasItsFieldsPaddingAndSizeAndRoundTrips) {
  Stats stats;
  // The low byte of each value equals the counter's index in the order below, so a single byte of
  // the image tells which counter lies there: index 4 gives 0x04, index 19 gives 0x13.
  std::int32_t value = 0x01020300;
  std::int32_t Stats::*const order[] = {
      &Stats::score,         &Stats::scoreBillions,   &Stats::missionsFlown,     &Stats::missionsCompleted,
      &Stats::wavesFlown,    &Stats::shotsFired,      &Stats::shotsImpacted,     &Stats::missilesUsed,
      &Stats::livesLost,     &Stats::powerupsSpawned, &Stats::powerupsCollected, &Stats::foodSpawned,
      &Stats::foodCollected, &Stats::coinsSpawned,    &Stats::coinsCollected,    &Stats::enemiesSpawned,
      &Stats::enemiesKilled, &Stats::healthSpawned,   &Stats::damageDone,        &Stats::largestMultikill};
  for (std::int32_t Stats::*counter : order) stats.*counter = value++;
  // A negative score replaces the first value, so its sign bytes are checked too.
  stats.score = -2;
  stats.playTime = 1.5;  // 0x3FF8000000000000

  std::array<std::uint8_t, Stats::STORED_SIZE> image{};
  // The non-zero fill proves that store itself writes the padding zeros.
  image.fill(0xAA);
  stats.store(image.data());
  // score, little-endian, first.
  EXPECT_EQ((std::array<std::uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}),
            (std::array<std::uint8_t, 4>{image[0], image[1], image[2], image[3]}));
  EXPECT_EQ(0x04, image[16]) << "wavesFlown is the fifth counter";
  for (int i = 20; i < 24; ++i) EXPECT_EQ(0, image[static_cast<std::size_t>(i)]) << "padding before the time, " << i;
  // The time takes bytes 24 to 31, low byte first. The remaining 15 counters follow from 32, which
  // puts the last at 32 + 14 * 4 = 88.
  EXPECT_EQ(0x00, image[24]);
  EXPECT_EQ(0xF8, image[30]);
  EXPECT_EQ(0x3F, image[31]);
  EXPECT_EQ(0x05, image[32]) << "shotsFired follows the time";
  EXPECT_EQ(0x13, image[88]) << "largestMultikill is the last counter";
  for (int i = 92; i < 96; ++i) EXPECT_EQ(0, image[static_cast<std::size_t>(i)]) << "tail padding, " << i;

  Stats loaded;
  loaded.load(image.data());
  EXPECT_EQ(stats, loaded);

  Packet packet(PACKET_FILTER_1);
  stats.serialize(packet);
  EXPECT_EQ(static_cast<std::int32_t>(Stats::STORED_SIZE), packet.getLength());
  // The same serialize call writes before this rewind and reads after it.
  packet.rewindToRead();
  Stats read;
  read.serialize(packet);
  EXPECT_FALSE(packet.isMalformed());
  EXPECT_EQ(stats, read);

  // The packet holds one integer, less than a full image. The 7 must not reach score, which starts
  // at 3 to make a partial read visible.
  Packet shortPacket(PACKET_FILTER_1);
  std::int32_t only = 7;
  shortPacket.doInt(only);
  shortPacket.rewindToRead();
  Stats fromShort = with(&Stats::score, 3);
  fromShort.serialize(shortPacket);
  EXPECT_TRUE(shortPacket.isMalformed());
  EXPECT_EQ(3, fromShort.score) << "a short image leaves the record alone";
}

}  // namespace
