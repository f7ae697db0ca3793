// The imports from older versions' folders: closed at start-up, working when called directly.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "CareerTestSupport.h"
#include "career/GameConfigurationFile.h"
#include "career/ProfileManagerFile.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/MD5Context.h"
#include "platform/Clock.h"

using namespace careertest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Newest first. Clean-up walks this list, so a test that writes a folder for another version must
// add it here or the folder stays behind.
constexpr const char* OLDER_VERSIONS[] = {"3.84", "3.83", "3.82", "3.81", "3.80",
                                          "3.79", "3.78", "3.76", "3.72", "3.60"};

// The folder an older version kept its files in, beside the current version's.
std::filesystem::path versionFolder(const std::string& version) {
  // For a path ending in a separator, the first parent_path() only drops that separator and the
  // second steps up: a/b/ gives a/b, then a, and the version goes below a.
  return std::filesystem::path(toUtf8(getUserDataFolder())).parent_path().parent_path() / version;
}

void removeOlderVersions() {
  // The error_code overload does not throw when a folder cannot be removed. This also runs from a
  // destructor, where an escaping exception would end the program.
  std::error_code ignored;
  for (const char* version : OLDER_VERSIONS) std::filesystem::remove_all(versionFolder(version), ignored);
}

// Writes a packed file into an older version's folder, stamped with that version.
void writeOldFile(const std::string& version, const UString& fileName, const Bytes& record) {
  std::filesystem::create_directories(versionFolder(version));
  // A failed ASSERT leaves only this helper; the calling test carries on with the failure
  // recorded. The version serves as folder name and stamp alike.
  ASSERT_TRUE(coreServices().fileManager->savePackedFile(fromUtf8(versionFolder(version).string()), fileName,
                                                         fromUtf8(version), record.data(),
                                                         static_cast<int>(record.size())));
}

class UpgradeTest : public CareerTest {
 protected:
  // Clears before each test as well as after, because the import takes the newest version it can
  // load and a folder left by an aborted run could win over the test's own.
  UpgradeTest() { removeOlderVersions(); }
  ~UpgradeTest() override { removeOlderVersions(); }

  FakeClock clock;
};

// --- the configuration ---

// A 3,304-byte record of an older version: options unlike the defaults and a table of its own,
// each entry with a digest, a name, and padding.
Bytes oldConfiguration(std::int32_t scoreBase) {
  Bytes record(GameConfiguration::STORED_SIZE, 0);
  // Both options differ from the defaults the import test expects (1 and 24), so an import that
  // copied them would be noticed.
  writeInt32LE(&record[3048], 0);  // detail
  writeInt32LE(&record[3068], 7);  // soundVolume
  for (int i = 0; i < 10; ++i) {
    // Entries are 296 bytes: digest at 0, name from 16, three 32-bit values from 272, a 64-bit
    // time at 288. Ten of them from 88 end at 88 + 2960 = 3048, where detail begins.
    std::uint8_t* entry = &record[88 + 296 * i];
    // Not zero, so that the zero digests found after the import prove they were cleared.
    std::fill(entry, entry + 16, 0xD1);  // digest
    const std::string name = "Old " + std::to_string(i);
    std::copy(name.begin(), name.end(), entry + 16);
    writeInt32LE(entry + 272, scoreBase - 1000 * i);
    writeInt32LE(entry + 276, 20 - i);
    writeInt32LE(entry + 280, i % 3);
    writeInt64LE(entry + 288, 1200000000LL + i);
  }
  return record;
}

TEST_F(UpgradeTest, TheConfigurationImportTakesTheNewestOlderTableWithZeroDigests) {
  writeOldFile("3.82", getConfigurationFileName(), oldConfiguration(82000));
  writeOldFile("3.81", getConfigurationFileName(), oldConfiguration(81000));
  GameConfigurationFile configuration(clock);
  EXPECT_EQ(100000, configuration.highScores[0].score) << "the constructor never imports";
  const std::size_t linesBefore = logged().size();

  configuration.attemptUpgrade();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const HIGHSCOREENTRY& entry = configuration.highScores[i];
    EXPECT_EQ(82000 - 1000 * i, entry.score);
    EXPECT_EQ(fromUtf8("Old " + std::to_string(i)), entry.name.retrieve());
    EXPECT_EQ(20 - i, entry.wave);
    EXPECT_EQ(i % 3, entry.difficulty);
    EXPECT_EQ(1200000000LL + i, entry.time);
    EXPECT_EQ(MD5Digest{}, entry.digest);
  }
  EXPECT_EQ(1, configuration.detail) << "the options keep the current defaults";
  EXPECT_EQ(24, configuration.soundVolume);
  std::vector<std::string> lines = logged();
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
  // The list stops at 3.82. The versions without a file are named but passed over, and 3.81 is not
  // tried once an import succeeds.
  EXPECT_EQ((std::vector<std::string>{
                "GameConfiguration::attemptUpgrade(): GameConfiguration: Attempting upgrade.",
                "GameConfiguration::attemptUpgrade(): GameConfiguration: Attempting upgrade from v.3.84",
                "GameConfiguration::attemptUpgrade(): GameConfiguration: Attempting upgrade from v.3.83",
                "GameConfiguration::attemptUpgrade(): GameConfiguration: Attempting upgrade from v.3.82",
                "GameConfiguration::upgradeFrom381_384toCurrent(): Upgrade successful.",
            }),
            lines);
}

TEST_F(UpgradeTest, AnOlderConfigurationThatDoesNotLoadIsSkipped) {
  // The 3.84 file holds a record of another size, the 3.83 one is stamped with another version.
  writeOldFile("3.84", getConfigurationFileName(), Bytes(100, 1));
  std::filesystem::create_directories(versionFolder("3.83"));
  // Calls savePackedFile() itself because writeOldFile() would stamp the file with its folder's
  // version, and the mismatch is the point here.
  ASSERT_TRUE(coreServices().fileManager->savePackedFile(
      fromUtf8(versionFolder("3.83").string()), getConfigurationFileName(), u"3.80", oldConfiguration(83000).data(),
      GameConfiguration::STORED_SIZE));
  GameConfigurationFile configuration(clock);
  const GameConfigurationFile before = configuration;
  configuration.attemptUpgrade();
  std::array<std::uint8_t, GameConfiguration::STORED_SIZE> expected, actual;
  before.store(expected.data());
  configuration.store(actual.data());
  EXPECT_EQ(expected, actual) << "nothing changes";
  EXPECT_TRUE(std::filesystem::exists(versionFolder("3.84") / toUtf8(getConfigurationFileName())))
      << "an older version's file is never set aside";
}

// --- the profiles ---

// The current profile layout of 3.79 and later: 4,648 bytes, the index in the first word.
Bytes currentLayoutProfiles(const UString& name, std::int32_t current) {
  ProfileData profile;
  profile.name = name;
  profile.profileId = 0xABCD0001;
  profile.medalCounts[4] = 9;
  Bytes record(ProfileManager::STORED_SIZE, 0);
  writeInt32LE(&record[0], current);
  // An 8-byte header precedes the profiles, so index 2 starts at 8 + 2 * STORED_SIZE. The other
  // slots stay zero and count as empty after the import. current must be a valid slot, or the
  // write leaves the record.
  profile.store(&record[8 + ProfileData::STORED_SIZE * current]);
  return record;
}

TEST_F(UpgradeTest, TheProfileImportTakesTheNewestOlderFile) {
  writeOldFile("3.83", getProfileFileName(), currentLayoutProfiles(u"Newer", 2));
  writeOldFile("3.79", getProfileFileName(), currentLayoutProfiles(u"Older", 1));
  ProfileManagerFile profiles;
  EXPECT_EQ(0, profiles.getProfileCount()) << "the constructor never imports";
  profiles.attemptUpgrade();
  EXPECT_EQ(2, profiles.currentProfile);
  EXPECT_EQ(u"Newer", profiles.getProfileName(2));
  EXPECT_EQ(0xABCD0001u, profiles.profiles[2].profileId);
  EXPECT_EQ(9, profiles.profiles[2].medalCounts[4]);
  EXPECT_EQ(1, profiles.getProfileCount());
  EXPECT_EQ("ProfileManager::upgradeFrom380_384toCurrent(): Upgrade successful.", logged().back());
}

TEST_F(UpgradeTest, A379ProfileFileGoesThroughItsOwnConverter) {
  // The bytes are laid out like those of the 3.83 file above, but the last log line shows that the
  // version selects a separate conversion.
  writeOldFile("3.79", getProfileFileName(), currentLayoutProfiles(u"Older", 1));
  ProfileManagerFile profiles;
  profiles.attemptUpgrade();
  EXPECT_EQ(u"Older", profiles.getProfileName(1));
  const std::vector<std::string> lines = logged();
  // Must hold before size() - 2 below, which would wrap around on a shorter log.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ("ProfileManager::attemptUpgrade(): ProfileManager: Attempting upgrade from v.3.79",
            lines[lines.size() - 2]);
  EXPECT_EQ("ProfileManager::upgradeFrom379toCurrent(): Upgrade successful.", lines.back());
}

TEST_F(UpgradeTest, AProfileOf360ArrivesWholeWithItsSaveGameFieldsCleared) {
  // The 3.60 layout, written by its offsets: 2,248 bytes, an unused first word, the index in
  // the second, then ten 224-byte profiles with a 16-byte name.
  Bytes record(2248, 0);
  // Unlike the real index in the next word, so a converter that took the first word for the index
  // would be caught.
  writeInt32LE(&record[0], 7);
  writeInt32LE(&record[4], 1);
  std::uint8_t* slot = &record[8 + 224 * 1];
  // Each umlaut takes two bytes, so 6 + 6 + 3 makes 15, leaving one of the 16 for a terminating
  // zero. It tests the longest name that fits that way and its conversion from UTF-8.
  const std::string name = "Pilot \xC3\x84\xC3\x96\xC3\x9C 12";  // 15 bytes, "Pilot ÄÖÜ 12"
  ASSERT_EQ(15u, name.size());
  std::copy(name.begin(), name.end(), slot);
  writeUInt32LE(slot + 16, 0x12345678);  // profileId
  Stats career;
  career.score = 4321;
  career.wavesFlown = 55;
  career.largestMultikill = 31;
  career.playTime = 99.5;
  career.store(slot + 24);
  // Thirteen distinct values, 100 to 112, expose a shift by one. They fill 120 to 171, right up to
  // bUnlocked at 172.
  for (int i = 0; i < 13; ++i) writeInt32LE(slot + 120 + 4 * i, 100 + i);  // medalCounts
  slot[172 + 1] = 1;                                                       // bUnlocked[1]
  slot[172 + 6] = 1;                                                       // bUnlocked[6]
  // Index 6 is the last: the options start at 180, this one sits at 204, and difficulty follows at
  // 208.
  writeInt32LE(slot + 180 + 4 * 6, 1);                                     // unlockableOptions[6]
  writeInt32LE(slot + 208, 2);                                             // difficulty
  // Set so that the test can see the import clear them, and savedLives with them.
  slot[212] = slot[213] = 1;                                               // bHasSavegame
  writeInt32LE(slot + 216, 4);                                             // savedLives
  writeInt32LE(slot + 220, 9);                                             // reserved
  writeOldFile("3.60", getProfileFileName(), record);

  ProfileManagerFile profiles;
  profiles.attemptUpgrade();
  EXPECT_EQ(1, profiles.currentProfile);
  EXPECT_EQ(1, profiles.getProfileCount());
  const ProfileData& p = profiles.profiles[1];
  EXPECT_EQ(fromUtf8(name), p.name.retrieve());
  EXPECT_EQ(0x12345678u, p.profileId);
  EXPECT_EQ(career, p.careerStats);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(100 + i, p.medalCounts[i]) << "medal " << i;
  EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 1}), std::vector<std::uint8_t>(p.bUnlocked, p.bUnlocked + 7));
  EXPECT_EQ(1, p.unlockableOptions[6]);
  EXPECT_EQ(0, p.unlockableOptions[5]);
  EXPECT_EQ(2, p.difficulty);
  EXPECT_EQ(0, p.bHasSavegame[0] + p.bHasSavegame[1]) << "the save games stayed in the old folder";
  EXPECT_EQ(0, p.savedLives);
  EXPECT_EQ(0, p.lastPowerLevel);
  EXPECT_EQ("ProfileManager::upgradeFrom360_378toCurrent(): Upgrade successful.", logged().back());
}

TEST_F(UpgradeTest, TheProfileImportGateIsClosedAndSaysWhyWhenTheFileExists) {
  ProfileManagerFile profiles;
  const std::size_t linesAtStart = logged().size();
  // The answer is false with or without a file; only the log tells the cases apart, which is why
  // both calls are framed by line counts.
  EXPECT_FALSE(profiles.isUpgradeAllowed());
  EXPECT_EQ(linesAtStart, logged().size()) << "no file, nothing to say";
  profiles.save();
  const std::size_t linesBefore = logged().size();
  EXPECT_FALSE(profiles.isUpgradeAllowed());
  ASSERT_EQ(linesBefore + 1, logged().size());
  EXPECT_EQ("ProfileManager::isUpgradeAllowed(): Upgrade disallowed: Found existing PRO file.", logged().back());
}

}  // namespace
