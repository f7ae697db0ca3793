// The two records the uploads post, as tables of offsets and the values expected there: the
// high-score record (the identity header, the ten entries as the ".hst" file stores them, the
// zero tail) and the career record (the profile's career, the play time in whole seconds), each
// with a digest over the installation's constant that checks and follows every byte.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "career/CareerUploadData.h"
#include "career/GameConfigurationFile.h"
#include "career/ProfileData.h"
#include "career/ScoreUploadData.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "runtime/GameConfiguration.h"

namespace {

// Fills the two upload records from known inputs and compares the bytes with literal offsets, so a
// shifted field shows up by its byte number. Both record tests take their header from identity()
// and check it with expectIdentity(), and both recompute the digest with expectedDigest() from the
// constant they gave to fill(). The last test needs no record and checks the conversion of play
// times alone.
constexpr std::uint32_t CONSTANT = 0x2d7c41b9;

// The configuration's identity, with bytes behind a terminator that the copies must keep.
GameConfiguration identity() {
  GameConfiguration configuration;
  configuration.gameName.store(u"QX7Pellavin");
  configuration.gameVersion.store(u"3.85");
  // expectIdentity() looks for this byte at 64 + 5; a copy that stopped at the terminator would
  // not bring it there.
  configuration.reservedText.data()[5] = 'x';  // behind the (empty) text's terminator
  // Four different bytes, so a wrong byte order cannot pass: little-endian puts 44 33 22 11 at
  // bytes 96 to 99.
  configuration.installationId = 0x11223344;
  configuration.countryCode = {'F', 'R'};
  return configuration;
}

// The MD5 of the constant's four little-endian bytes and the record with a zero digest, computed
// apart from the records' own code.
MD5Digest expectedDigest(const std::uint8_t* record, std::size_t size) {
  std::string bytes(4, '\0');
  writeUInt32LE(reinterpret_cast<std::uint8_t*>(bytes.data()), CONSTANT);
  bytes.append(reinterpret_cast<const char*>(record), size);
  // The record handed in already carries its digest in its first 16 bytes, which lie behind the
  // constant here, at 4 to 19. They are cleared in the copy because the digest was taken while
  // they were zero.
  std::memset(bytes.data() + 4, 0, 16);
  return md5Digest(bytes.data(), bytes.size());
}

// N is deduced from the array, so one check serves the 3072-byte and the 512-byte record; both
// start their own fields at 104.
template <std::size_t N>
void expectIdentity(const std::array<std::uint8_t, N>& bytes) {
  // The lengths include the terminator: 11 characters and a zero here, 4 and a zero for the
  // version.
  EXPECT_EQ(0, std::memcmp("QX7Pellavin", bytes.data() + 16, 12));
  EXPECT_EQ(0, std::memcmp("3.85", bytes.data() + 48, 5));
  EXPECT_EQ('x', bytes[64 + 5]) << "raw copies keep the bytes behind the terminator";
  EXPECT_EQ(0x11223344u, readUInt32LE(bytes.data() + 96));
  EXPECT_EQ('F', bytes[100]);
  EXPECT_EQ('R', bytes[101]);
  EXPECT_EQ(0, bytes[102] | bytes[103]);
}

TEST(ScoreUploadDataTest, TheRecordLayoutItsZeroTailAndItsDigest) {
  GameConfiguration configuration = identity();
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i) {
    HIGHSCOREENTRY& entry = configuration.highScores[static_cast<std::size_t>(i)];
    entry.name.store(i == 0 ? u"Ann" : u"");
    // Values differ between neighbouring entries, so a wrong stride is noticed: entry 0 has score
    // 100000 and wave 10, entry 9 has 10000 and wave 1.
    entry.score = 100000 - 10000 * i;
    entry.wave = 10 - i;
    entry.difficulty = i % 3;
    entry.time = 1700000000 + i;
  }
  // Signed after the loop, when the entry's fields have their final values.
  configuration.highScores[0].digest = GameConfigurationFile::signEntry(configuration.highScores[0]);
  configuration.highScores[1].digest[0] = 0x01;  // an unsigned entry's marker
  ScoreUploadData record;
  record.fill(configuration, CONSTANT);
  const std::array<std::uint8_t, ScoreUploadData::SIZE>& bytes = record.bytes;

  ASSERT_EQ(3072u, bytes.size());
  expectIdentity(bytes);
  // An offset is 104 for the header, 296 for each entry before, and the field's place in its
  // entry. The second score is at 104 + 296 + 272 = 672; the last time is at 104 + 9 * 296 + 288 =
  // 3056 and ends at 3064, where the tail begins.
  const struct {
    std::size_t offset;
    std::int64_t value;
    int width;
  } fields[] = {
      {104 + 272, 100000, 4},      {104 + 276, 10, 4},
      {104 + 280, 0, 4},           {104 + 288, 1700000000, 8},
      {104 + 296 + 272, 90000, 4}, {104 + 9 * 296 + 276, 1, 4},
      {104 + 9 * 296 + 280, 0, 4}, {104 + 9 * 296 + 288, 1700000009, 8},
      {104 + 296, 0x01, 1},
  };
  for (const auto& f : fields) {
    const std::uint8_t* at = bytes.data() + f.offset;
    // The width picks the reader, and everything is widened to 64 bits for one comparison.
    const std::int64_t value = f.width == 8 ? readInt64LE(at) : f.width == 4 ? readInt32LE(at) : *at;
    EXPECT_EQ(f.value, value) << "byte " << f.offset;
  }
  EXPECT_EQ(0, std::memcmp("Ann", bytes.data() + 104 + 16, 4));
  EXPECT_TRUE(std::equal(configuration.highScores[0].digest.begin(), configuration.highScores[0].digest.end(),
                         bytes.begin() + 104))
      << "a signed entry keeps its own digest";
  for (std::size_t i = 3064; i < 3072; ++i) EXPECT_EQ(0, bytes[i]) << i;

  const MD5Digest digest = expectedDigest(bytes.data(), bytes.size());
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin()));
  EXPECT_TRUE(ScoreUploadData::checks(bytes.data(), bytes.size(), CONSTANT));
  // The same bytes under a constant one higher must fail, which shows that the constant enters the
  // digest.
  EXPECT_FALSE(ScoreUploadData::checks(bytes.data(), bytes.size(), CONSTANT + 1));

  // Only this wave changes, from 3 to 4, so a different digest can come from nothing else.
  configuration.highScores[7].wave += 1;
  ScoreUploadData changed;
  changed.fill(configuration, CONSTANT);
  EXPECT_FALSE(std::equal(bytes.begin(), bytes.begin() + 16, changed.bytes.begin())) << "any entry moves the digest";
}

TEST(CareerUploadDataTest, TheRecordCarriesTheCurrentProfilesCareerAtItsOffsets) {
  ProfileData profile;
  profile.name.store(u"Ann");
  profile.name.data()[200] = 'z';  // all 256 bytes go as stored
  profile.profileId = 0xcafef00d;
  Stats& stats = profile.careerStats;
  stats.score = 999999999;
  stats.scoreBillions = 3;
  // Rounding would give 3600; the record must hold 3599.
  stats.playTime = 3599.9;
  stats.missionsFlown = 7;
  stats.missionsCompleted = 2;
  stats.wavesFlown = 300;
  // The order here is the record's order: shotsFired is field 5 at byte 388, largestMultikill is
  // field 19 at 388 + 4 * 14 = 444. Moving a pointer changes which offset is expected for it.
  std::int32_t* counters[] = {&stats.shotsFired,     &stats.shotsImpacted,   &stats.missilesUsed,
                              &stats.livesLost,      &stats.powerupsSpawned, &stats.powerupsCollected,
                              &stats.foodSpawned,    &stats.foodCollected,   &stats.coinsSpawned,
                              &stats.coinsCollected, &stats.enemiesSpawned,  &stats.enemiesKilled,
                              &stats.healthSpawned,  &stats.damageDone,      &stats.largestMultikill};
  // Writes through the pointers into the profile, giving each counter its own value: 5007 for
  // field 5, 19007 for field 19.
  for (int field = 5; field <= 19; ++field) *counters[field - 5] = 1000 * field + 7;
  for (int medal = 0; medal < MEDAL_COUNT; ++medal) profile.medalCounts[medal] = 50 + medal;

  CareerUploadData record;
  record.fill(identity(), profile, CONSTANT);
  const std::array<std::uint8_t, CareerUploadData::SIZE>& bytes = record.bytes;
  ASSERT_EQ(512u, bytes.size());
  expectIdentity(bytes);
  // Covers the 'z' too, which lands at 104 + 200 = 304.
  EXPECT_EQ(0, std::memcmp(profile.name.data(), bytes.data() + 104, 256));
  const std::pair<std::size_t, std::uint32_t> fields[] = {
      {360, 0xcafef00du}, {364, 999999999u}, {368, 3u}, {372, 3599u}, {376, 7u}, {380, 2u}, {384, 300u},
  };
  for (const auto& [offset, value] : fields) EXPECT_EQ(value, readUInt32LE(bytes.data() + offset)) << "byte " << offset;
  for (int field = 5; field <= 19; ++field)
    EXPECT_EQ(1000 * field + 7, readInt32LE(bytes.data() + 388 + 4 * (field - 5))) << "field " << field;
  for (int medal = 0; medal < MEDAL_COUNT; ++medal)
    EXPECT_EQ(50 + medal, readInt32LE(bytes.data() + 448 + 4 * medal)) << "medal " << medal;
  for (std::size_t i = 500; i < 512; ++i) EXPECT_EQ(0, bytes[i]) << i;
  const MD5Digest digest = expectedDigest(bytes.data(), bytes.size());
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin()));
}

TEST(CareerUploadDataTest, PlayTimesAreWholeSecondsTowardZero) {
  // Truncation makes -1.5 into -1, where rounding down would give -2. 2147483647.9 still fits
  // after truncation, while 1e12 does not and becomes 0 instead of the nearest limit. C++ leaves
  // converting NaN or an out-of-range double to an integer undefined, so the function has to catch
  // these itself.
  const std::pair<double, std::int32_t> cases[] = {
      {3599.9, 3599},
      {0.0, 0},
      {-1.5, -1},
      {2147483647.9, 2147483647},
      {1e12, 0},
      {-1e12, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& [seconds, sent] : cases) EXPECT_EQ(sent, CareerUploadData::playTimeSeconds(seconds)) << seconds;
}

}  // namespace
