/*
 * Checks how a ProfileManagerFile loads its profiles on construction, changes them in memory and
 * writes them back when it is saved or destroyed. The tests compare three views of the same state:
 * the public fields, the fixed-size image from imageOf, and the bytes that profileRecordInFile
 * unpacks from disk. A file comes either from an earlier manager or from writeProfileFile, and a
 * newly built manager then reads it. Because the destructor saves too, the inner scopes decide
 * when the file changes, so moving a closing brace can change what a test proves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "CareerTestSupport.h"
#include "career/ProfileManagerFile.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/LocalRandom.h"
#include "core/PackedFile.h"
#include "render/Global.h"
#include "support/FatalText.h"

using namespace careertest;

namespace {

using ProfileRecord = std::array<std::uint8_t, ProfileManager::STORED_SIZE>;

// The array starts uninitialised and the tests compare whole images, so store has to write every
// byte, padding included, for a comparison to mean anything.
ProfileRecord imageOf(const ProfileManagerFile& profiles) {
  ProfileRecord record;
  profiles.store(record.data());
  return record;
}

// The record inside the profile file, checked and inflated as the loader does.
std::vector<std::uint8_t> profileRecordInFile() {
  PackedFile packed;
  // The version is part of the hashed key, so a file written under another version has no entry
  // that this lookup would find.
  const UString key = getProfileFileName() + ProfileManagerFile::FILE_VERSION;
  if (!packed.read(FileManager::hashName(key), getProfileFilePath(), ProfileManager::STORED_SIZE)) return {};
  const ByteBuffer& block = packed.getBlock();
  // The bytes are copied out because packed is local and ends with this function. A failed read
  // gives an empty vector instead, so a caller must check the size before it indexes.
  return std::vector<std::uint8_t>(block.data(), block.data() + block.length());
}

// Writes a profile file holding the record, as the game would.
void writeProfileFile(const ProfileRecord& record, int size = ProfileManager::STORED_SIZE,
                      const UString& version = ProfileManagerFile::FILE_VERSION) {
  // Only the first size bytes of the record are written, so size may be smaller than STORED_SIZE
  // but must not exceed it. A failed ASSERT leaves this helper only; the calling test runs on.
  ASSERT_TRUE(coreServices().fileManager->savePackedFile(getUserDataPath(), getProfileFileName(), version,
                                                         record.data(), size));
}

// Matches any part of a line, so a caller can look for the telling words of a message without
// spelling out the rest.
bool logHas(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class ProfileManagerFileTest : public CareerTest {};

TEST_F(ProfileManagerFileTest, AFirstStartHasNoProfilesAndAnAllZeroRecord) {
  ProfileManagerFile profiles;
  EXPECT_EQ(0, profiles.getProfileCount());
  EXPECT_EQ(0, profiles.currentProfile);
  EXPECT_EQ(ProfileRecord{}, imageOf(profiles));
  // The whole log is compared, not just its last line: a missing file is a normal first start and
  // must bring no warning before the change to the empty name.
  EXPECT_EQ((std::vector<std::string>{"ProfileManager::onCurrentProfileChanged(): Changing profile to ''..."}),
            logged());
  EXPECT_FALSE(std::filesystem::exists(dataPath(getProfileFileName() + u".damaged")));
}

TEST_F(ProfileManagerFileTest, AddingDeletingAndChangingTheCurrentProfile) {
  // 15 characters, then a character outside the basic plane (a surrogate pair), then more.
  const UString pairAtTheCut = UString(15, u'p') + u"\U0001F414" + u"tail";
  struct Case {
    const char* what;
    std::vector<UString> names;  // added in this order
    std::int32_t selected;       // made current before the deletion; -1: the newest stays current
    std::int32_t deleted;        // -1: none
    std::vector<UString> expected;
    std::int32_t current;
  };
  // The name cases probe the cut at 16 UTF-16 units. With 15 letters before a pair, the 16th unit
  // is the pair's first half, so the cut falls back to 15. With 16 letters the pair lies wholly
  // behind the cut and 16 remain. U+E000 is the first value above the surrogate range and 'q' lies
  // below it, so neither may shorten the name.
  const Case cases[] = {
      {"a name of 21 characters is cut to 16 once current",
       {u"Abcdefghijklmnopqrstu"},
       -1,
       -1,
       {u"Abcdefghijklmnop"},
       0},
      {"the cut never splits a surrogate pair", {pairAtTheCut}, -1, -1, {UString(15, u'p')}, 0},
      {"a pair just after the cut keeps 16", {UString(16, u'p') + u"\U0001F414"}, -1, -1, {UString(16, u'p')}, 0},
      {"a 17th character from the private use area", {UString(16, u'p') + u"\uE000"}, -1, -1, {UString(16, u'p')}, 0},
      {"a 17th character below the surrogates", {UString(16, u'p') + u"q"}, -1, -1, {UString(16, u'p')}, 0},
      {"the newest profile is current", {u"Ann", u"Bob", u"Cyd"}, -1, -1, {u"Ann", u"Bob", u"Cyd"}, 2},
      {"deleting the current slot 2 of 4 moves slot 3 down", {u"A", u"B", u"C", u"D"}, 2, 2, {u"A", u"B", u"D"}, 2},
      {"deleting the last slot while it is current", {u"A", u"B", u"C"}, -1, 2, {u"A", u"B"}, 0},
      {"deleting another slot keeps the current number", {u"A", u"B", u"C"}, -1, 0, {u"B", u"C"}, 2},
      {"deleting the only profile", {u"Solo"}, -1, 0, {}, 0},
      {"from ten slots",
       {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"},
       -1,
       9,
       {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"},
       0},
      {"an eleventh name changes nothing",
       {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"X"},
       -1,
       -1,
       {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"},
       9},
      {"a slot outside the ten is ignored", {u"A"}, -1, 10, {u"A"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The manager of the previous round saved its profiles when it was destroyed; without this
    // removal the next one would start with them.
    removeCareerFiles();
    ProfileManagerFile profiles;
    for (const UString& name : c.names) profiles.addProfile(name);
    // Assigning the field only changes the number. The cut of the name and the log line belong to
    // onCurrentProfileChanged, which is not called here.
    if (c.selected >= 0) profiles.currentProfile = c.selected;
    if (c.deleted >= 0) profiles.deleteProfile(c.deleted);
    std::vector<UString> names;
    for (int i = 0; i < profiles.getProfileCount(); ++i) names.push_back(profiles.getProfileName(i));
    EXPECT_EQ(c.expected, names);
    EXPECT_EQ(c.current, profiles.currentProfile);
    // Profiles stay packed from slot 0, so each slot from the count upwards must be empty,
    // including the one freed by a deletion.
    for (int i = profiles.getProfileCount(); i < ProfileManager::MAX_PROFILES; ++i)
      EXPECT_TRUE(profiles.profiles[i].isEmpty()) << "slot " << i;
  }
}

TEST_F(ProfileManagerFileTest, AddingLogsTheCutNameAndKeepsTheWholeNameUntilThen) {
  ProfileManagerFile profiles;
  // Written straight into the slot, so this name never passes through addProfile. The slot now
  // counts as used, which is why the next profile lands in slot 1.
  profiles.profiles[0].name = u"Abcdefghijklmnopqrstu";
  EXPECT_EQ(u"Abcdefghijklmnopqrstu", profiles.getProfileName(0)) << "a name is stored whole";
  profiles.addProfile(u"Abcdefghijklmnopqrstu");
  EXPECT_EQ(1, profiles.currentProfile);
  EXPECT_EQ(u"Abcdefghijklmnopqrstu", profiles.getProfileName(0)) << "only the current name is cut";
  EXPECT_EQ(u"Abcdefghijklmnop", profiles.getProfileName(1));
  EXPECT_EQ("ProfileManager::onCurrentProfileChanged(): Changing profile to 'Abcdefghijklmnop'...", logged().back());
}

TEST_F(ProfileManagerFileTest, DeletingFromTenSlotsLeavesNoTwoProfilesWithOneId) {
  ProfileManagerFile profiles;
  for (int i = 0; i < 10; ++i) profiles.addProfile(UString(1, static_cast<char16_t>(u'A' + i)));
  profiles.currentProfile = 3;
  // Profiles E to J move down from slots 4-9 to 3-8. If slot 9 were left as it was, it would still
  // carry J's id, and the set below would hold nine ids instead of ten.
  profiles.deleteProfile(3);
  EXPECT_EQ(9, profiles.getProfileCount());
  EXPECT_EQ(3, profiles.currentProfile);
  EXPECT_EQ(u"E", profiles.getProfileName(3));
  std::set<std::uint32_t> ids;
  for (const ProfileData& profile : profiles.profiles) ids.insert(profile.profileId);
  EXPECT_EQ(10u, ids.size()) << "the freed last slot has an id of its own";
}

TEST_F(ProfileManagerFileTest, ChangingTheProfileClearsTheHighlightedHighScore) {
  ProfileManagerFile profiles;
  profiles.addProfile(u"A");
  profiles.addProfile(u"B");
  {
    // The manager is not handed this object, so onCurrentProfileChanged has to reach it through
    // shared state. It must therefore exist before the call.
    Global globals;
    globals.highlightedHighScore = 4;
    profiles.currentProfile = 0;
    profiles.onCurrentProfileChanged();
    EXPECT_EQ(-1, globals.highlightedHighScore);
  }
  EXPECT_EQ("ProfileManager::onCurrentProfileChanged(): Changing profile to 'A'...", logged().back());
}

// Career statistics with values in the fields at both ends of the image and around the time.
Stats careerOf(std::int32_t seed) {
  Stats stats;
  stats.score = seed * 1000;
  stats.wavesFlown = seed + 20;
  // Multiples of 0.5 are exact in binary, so the statistics can be compared for equality after the
  // round trip.
  stats.playTime = seed * 1.5;
  stats.shotsFired = seed + 30;
  stats.largestMultikill = seed + 40;
  return stats;
}

// Gives the current profile values in every field.
void fillCurrent(ProfileManagerFile& profiles, std::int32_t seed) {
  ProfileData& p = profiles.current();
  p.careerStats = careerOf(seed);
  // Each medal of each profile gets its own number: seed 2 gives 200, 201 and so on. A value read
  // from the wrong slot or index therefore shows up.
  for (int i = 0; i < MEDAL_COUNT; ++i) p.medalCounts[i] = seed * 100 + i;
  for (int i = 0; i < UNLOCKABLE_COUNT; ++i) {
    // Neighbouring entries alternate, and each option is the opposite of its unlocked flag. Seed 1
    // gives flags 1, 0, 1 and options 0, 1, 0, so swapping the two arrays or shifting by one entry
    // is noticed.
    p.bUnlocked[i] = (seed + i) % 2;
    p.unlockableOptions[i] = (seed + i + 1) % 2;
  }
  // Stays within 0 to 2, because loading brings other difficulties into range and the values would
  // then no longer read back equal.
  p.difficulty = seed % 3;
  p.bHasSavegame[SAVEGAME_WAVE] = 1;
  p.savedLives = seed + 3;
  p.lastPowerLevel = seed + 7;
}

TEST_F(ProfileManagerFileTest, SavedProfilesReadBackEqualAtTheirPlacesInTheFile) {
  ProfileRecord saved;
  {
    ProfileManagerFile profiles;
    for (int i = 0; i < 4; ++i) {
      profiles.addProfile(u"Pilot " + UString(1, static_cast<char16_t>(u'0' + i)));
      fillCurrent(profiles, i + 1);
    }
    // Neither the default 0 nor the newest profile 3, so reading back 2 proves that the number
    // itself was stored.
    profiles.currentProfile = 2;
    profiles.onCurrentProfileChanged();
    saved = imageOf(profiles);
    profiles.save();
  }
  ProfileManagerFile rebuilt;
  EXPECT_EQ(saved, imageOf(rebuilt));
  EXPECT_EQ(2, rebuilt.currentProfile);
  EXPECT_EQ(u"Pilot 2", rebuilt.getProfileName(2));

  const std::vector<std::uint8_t> file = profileRecordInFile();
  ASSERT_EQ(static_cast<std::size_t>(ProfileManager::STORED_SIZE), file.size());
  EXPECT_EQ(2, readInt32LE(&file[0]));
  EXPECT_EQ(0u, readUInt32LE(&file[4])) << "padding";
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // An 8-byte head holds the current profile number and padding, and slots of 464 bytes follow;
    // slot 3 starts at 8 + 3 * 464 = 1400. The offsets are written as plain numbers so that a
    // change to the layout, which would make existing files unreadable, fails here even if store
    // and load still agree with each other.
    const std::uint8_t* slot = &file[8 + 464 * i];
    const ProfileData& profile = rebuilt.profiles[i];
    EXPECT_EQ("Pilot " + std::to_string(i), std::string(reinterpret_cast<const char*>(slot)));
    EXPECT_EQ(profile.profileId, readUInt32LE(slot + 256));
    EXPECT_EQ(0u, readUInt32LE(slot + 260)) << "padding";
    EXPECT_EQ(careerOf(i + 1), profile.careerStats) << "the career statistics round-trip through their image";
    Stats image;
    image.load(slot + 264);
    EXPECT_EQ(careerOf(i + 1), image) << "careerStats at +264";
    EXPECT_EQ((i + 1) * 1000, readInt32LE(slot + 264)) << "score";
    // Slot i was filled with seed i + 1, so medal 12 of slot 0 holds 1 * 100 + 12 = 112.
    EXPECT_EQ((i + 1) * 100 + 12, readInt32LE(slot + 360 + 4 * 12)) << "last medal";
    // Unlocked flags take one byte each, while the options from +420 take four, hence the
    // different reads.
    EXPECT_EQ((i + 1) % 2, slot[412]) << "first unlocked flag";
    EXPECT_EQ((i + 2) % 2, readInt32LE(slot + 420)) << "first option";
    EXPECT_EQ((i + 1) % 3, readInt32LE(slot + 448)) << "difficulty";
    EXPECT_EQ(1, slot[452]) << "wave save game flag";
    EXPECT_EQ(i + 4, readInt32LE(slot + 456)) << "savedLives";
    EXPECT_EQ(i + 8, readInt32LE(slot + 460)) << "lastPowerLevel";
  }
  // Slots that were never used are stored as zeros throughout, their ids included.
  EXPECT_TRUE(std::all_of(file.begin() + 8 + 464 * 4, file.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(ProfileManagerFileTest, TheProfilesAreSavedWhenTheManagerGoes) {
  {
    ProfileManagerFile profiles;
    profiles.addProfile(u"Kept");
  }
  // No save was called above, so the name can only have reached the file through the destructor.
  ProfileManagerFile rebuilt;
  EXPECT_EQ(1, rebuilt.getProfileCount());
  EXPECT_EQ(u"Kept", rebuilt.getProfileName(0));
}

TEST_F(ProfileManagerFileTest, ValuesUsedAsIndicesAreBroughtIntoRangeOnLoad) {
  ProfileRecord record{};
  writeInt32LE(record.data(), 12);  // currentProfile
  std::uint8_t* slot = record.data() + 8;
  // One byte of name is enough to make the slot hold a profile.
  slot[0] = 'Z';
  writeInt32LE(slot + 448, 7);      // difficulty
  writeInt32LE(slot + 420 + 4, 5);  // option 1
  slot[412 + 2] = 9;                // unlocked 2
  slot[452 + 1] = 3;                // planet save game flag
  writeProfileFile(record);
  ProfileManagerFile profiles;
  // Numbers are clamped to the nearest valid index: 12 becomes slot 9 and difficulty 7 becomes 2.
  // Flags and options other than 0 become 1, as with 5, 9 and 3 here.
  EXPECT_EQ(9, profiles.currentProfile);
  const ProfileData& p = profiles.profiles[0];
  EXPECT_EQ(2, p.difficulty);
  EXPECT_EQ(1, p.unlockableOptions[1]);
  EXPECT_EQ(1, p.bUnlocked[2]);
  EXPECT_EQ(1, p.bHasSavegame[SAVEGAME_PLANET]);
  writeInt32LE(record.data(), -3);
  writeInt32LE(slot + 448, -1);
  // The first manager is still alive and saves only when the test ends, so the next one loads this
  // record and not the first manager's profiles.
  writeProfileFile(record);
  ProfileManagerFile again;
  EXPECT_EQ(0, again.currentProfile);
  EXPECT_EQ(0, again.profiles[0].difficulty);
}

TEST_F(ProfileManagerFileTest, AProfileFileThatDoesNotLoadIsKeptAsDamagedAndANewOneIsWritten) {
  ProfileRecord good{};
  // Byte 8 is the first of slot 0's name. The record would load as one profile, so a count of 0
  // below shows that the file was refused rather than read as empty.
  good[8] = 'Q';
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const std::filesystem::path file = dataPath(getProfileFileName());
  const Case cases[] = {
      {"bytes that are no packed file", [&] { testsupport::writeFile(file, std::string("not a profile file")); }},
      {"an empty file", [&] { testsupport::writeFile(file, std::string()); }},
      {"a record of another size", [&] { writeProfileFile(good, ProfileManager::STORED_SIZE - 8); }},
      {"another version", [&] { writeProfileFile(good, ProfileManager::STORED_SIZE, u"3.86"); }},
      {"a cut-off file",
       [&] {
         writeProfileFile(good);
         std::filesystem::resize_file(file, std::filesystem::file_size(file) - 5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This also clears the damaged copy of the previous round; otherwise the next copy would be
    // given a numbered name and the check of its bytes would look at the old one.
    removeCareerFiles();
    c.write();
    // Read before the manager is built, since its constructor moves the file away.
    const testsupport::Bytes damaged = testsupport::readFile(file);
    {
      ProfileManagerFile profiles;
      EXPECT_EQ(0, profiles.getProfileCount());
      EXPECT_FALSE(std::filesystem::exists(file)) << "set aside before anything is saved";
      EXPECT_EQ(damaged, testsupport::readFile(dataPath(getProfileFileName() + u".damaged")));
      EXPECT_TRUE(logHas(logged(), "is kept as " + toUtf8(getProfileFilePath()) + ".damaged"));
      profiles.addProfile(u"Fresh");
    }
    ProfileManagerFile rebuilt;
    EXPECT_EQ(u"Fresh", rebuilt.getProfileName(0)) << "the next save wrote a fresh file";
  }
}

// A profile file that is there but cannot be read (its permissions, a folder in its place) is not
// damaged: it is left where it is, said to be unreadable, and nothing is saved over it.
TEST_F(ProfileManagerFileTest, AnUnreadableProfileFileIsLeftAloneAndNotSavedOver) {
  const std::filesystem::path file = dataPath(getProfileFileName());
  // A directory under the file's name exists but cannot be read as a file, which gives the
  // unreadable case without depending on permissions.
  std::filesystem::create_directory(file);
  {
    ProfileManagerFile profiles;
    EXPECT_EQ(0, profiles.getProfileCount());
    profiles.addProfile(u"Fresh");
    EXPECT_FALSE(profiles.write());
  }
  // Checked after the scope has closed, so it covers the save in the destructor as well as the
  // explicit write.
  EXPECT_TRUE(std::filesystem::is_directory(file)) << "left where it is";
  EXPECT_FALSE(std::filesystem::exists(dataPath(getProfileFileName() + u".damaged")));
  EXPECT_TRUE(logHas(logged(), "WARNING: The profile file " + toUtf8(getProfileFilePath()) +
                                   " cannot be read; it is left as it is, and this run does not save the profiles "
                                   "over it."));
  EXPECT_FALSE(logHas(logged(), "damaged"));
  std::filesystem::remove(file);
}

TEST_F(ProfileManagerFileTest, AnEarlierDamagedCopyIsNotOverwritten) {
  const std::filesystem::path file = dataPath(getProfileFileName());
  testsupport::writeFile(dataPath(getProfileFileName() + u".damaged"), std::string("first"));
  testsupport::writeFile(file, std::string("second"));
  ProfileManagerFile profiles;
  EXPECT_EQ("first", testsupport::readText(dataPath(getProfileFileName() + u".damaged")));
  EXPECT_EQ("second", testsupport::readText(dataPath(getProfileFileName() + u".damaged.2")));
}

TEST_F(ProfileManagerFileTest, AFixedSeedGivesTheProfileIdOfTwoDraws) {
  // The seed has to be set before the profile is built, because its constructor makes the two
  // draws.
  localRandomSeed() = 12345;
  // The unsigned constants make the arithmetic wrap at 32 bits. Here x1 is 0x9DA03218 and x2 is
  // 0x4ADC687B; the id takes the upper half of x2 above the upper half of x1, giving 0x4ADC9DA0.
  const std::uint32_t x1 = 12345u * 214013u + 2531011u;
  const std::uint32_t x2 = x1 * 214013u + 2531011u;
  ProfileData profile;
  EXPECT_EQ((x2 & 0xffff0000u) | (x1 >> 16), profile.profileId);
  EXPECT_EQ(x2, localRandomSeed()) << "the second draw stays the generator's state";
}

TEST_F(ProfileManagerFileTest, TheRecordEntriesActOnTheCurrentProfile) {
  ProfileManagerFile files;
  ProfileManager& profiles = files;  // as the game and the front end reach it
  profiles.addProfile(u"First");
  profiles.addProfile(u"Second");
  ASSERT_EQ(1, profiles.currentProfile);

  profiles.setDifficulty(2);
  profiles.setUnlockableOption(UNLOCKABLE_POINTS_INDICATOR, true);
  profiles.awardMedal(MEDAL_WAVE_90_FOOD);
  // Awarded twice, because a medal is counted and not merely marked as earned.
  profiles.awardMedal(MEDAL_WAVE_90_FOOD);
  Stats career;
  career.score = 77;
  career.playTime = 12.25;
  // Career statistics cross this interface as their stored bytes, so they are packed here and
  // compared as Stats in the profile below.
  ProfileManager::StatsImage stats;
  career.store(stats.data());
  profiles.setCareerStatsImage(stats);
  profiles.setLastPowerLevel(9);
  profiles.setSoloLives(4);
  profiles.saveSavegamePacket(SAVEGAME_PLANET, Packet(PACKET_FILTER_1, 0));

  const ProfileData& second = files.profiles[1];
  EXPECT_EQ(2, second.difficulty);
  EXPECT_EQ(1, second.unlockableOptions[UNLOCKABLE_POINTS_INDICATOR]);
  EXPECT_EQ(2, second.medalCounts[MEDAL_WAVE_90_FOOD]);
  EXPECT_EQ(career, second.careerStats);
  EXPECT_EQ(9, second.lastPowerLevel);
  EXPECT_EQ(4, second.savedLives);
  EXPECT_EQ(1, second.bHasSavegame[SAVEGAME_PLANET]);
  EXPECT_TRUE(profiles.hasSavegame(SAVEGAME_PLANET));
  EXPECT_NE(nullptr, profiles.loadSavegamePacket(SAVEGAME_PLANET));
  profiles.clearSavegame(SAVEGAME_PLANET);
  EXPECT_FALSE(profiles.hasSavegame(SAVEGAME_PLANET));
  EXPECT_EQ(nullptr, profiles.loadSavegamePacket(SAVEGAME_PLANET));

  // The first profile is untouched, and reads back through the same entries.
  profiles.currentProfile = 0;
  // Compared from the career statistics to the end of the slot, since the name and id before them
  // are rightly not zero.
  std::array<std::uint8_t, ProfileData::STORED_SIZE> first;
  files.profiles[0].store(first.data());
  EXPECT_TRUE(std::all_of(first.begin() + ProfileData::CAREER_STATS_OFFSET, first.end(), [](std::uint8_t b) {
    return b == 0;
  })) << "past its name and id, the first profile is untouched";
  EXPECT_EQ(0, profiles.getMedalCount(MEDAL_WAVE_90_FOOD));
  profiles.currentProfile = 1;
  EXPECT_EQ(2, profiles.getMedalCount(MEDAL_WAVE_90_FOOD));
  EXPECT_EQ(2, profiles.getDifficulty());
  EXPECT_TRUE(profiles.isUnlockableOptionOn(UNLOCKABLE_POINTS_INDICATOR));
  EXPECT_FALSE(profiles.isUnlocked(UNLOCKABLE_POINTS_INDICATOR)) << "nothing earns an unlockable";
  EXPECT_EQ(stats, profiles.getCareerStatsImage());
  EXPECT_EQ(9, profiles.getLastPowerLevel());
  EXPECT_EQ(4, profiles.getSoloLives());

  // Difficulties outside the three are brought into range; bad indices are the program's fault.
  profiles.setDifficulty(5);
  EXPECT_EQ(2, profiles.getDifficulty());
  profiles.setDifficulty(-1);
  EXPECT_EQ(0, profiles.getDifficulty());
  // fatalText returns this phrase when the call raises nothing, so a difference means that a fatal
  // error was raised. The indices tried are one past the end and -1.
  EXPECT_NE("no fatal error", fatalText([&] { profiles.awardMedal(MEDAL_COUNT); }));
  EXPECT_NE("no fatal error", fatalText([&] { profiles.isUnlockableOptionOn(-1); }));
  EXPECT_NE("no fatal error", fatalText([&] { profiles.hasSavegame(SAVEGAME_KIND_COUNT); }));
}

TEST_F(ProfileManagerFileTest, ResettingASlotEmptiesItUnderANewId) {
  ProfileManagerFile profiles;
  profiles.addProfile(u"Old");
  fillCurrent(profiles, 5);
  const std::uint32_t oldId = profiles.profiles[0].profileId;
  profiles.resetSlot(0);
  ProfileRecord expected{};
  // Slot 0 starts at byte 8 and its id lies 256 bytes further on. The id is the only part of the
  // whole record that may differ from zero after the reset.
  writeUInt32LE(expected.data() + 8 + 256, profiles.profiles[0].profileId);
  EXPECT_EQ(expected, imageOf(profiles));
  EXPECT_NE(oldId, profiles.profiles[0].profileId);
}

}  // namespace
