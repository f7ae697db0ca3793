/*
 * Keeps the ten player profiles in memory and mirrors them, with the current index, in one
 * fixed-size record on disk. Construction clears the record, reads the file and then settles the
 * current profile; destruction writes everything back, so changes made in between stay in memory
 * until a save. The career, option and save-game calls act on whichever slot current() picks.
 * Loading and writing share bSaveBlocked: once load() has to leave a bad file in place, writing is
 * refused for the rest of the object's life.
 */
#include "career/ProfileManagerFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "career/DataFileNames.h"
#include "core/CoreServices.h"
#include "core/DamagedFile.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/Logger.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "render/Global.h"

namespace {

ProfileManager* makeProfileManager() { return new ProfileManagerFile; }
const ProfileManagerSeam::Filler profileManagerSeam(&makeProfileManager);

FileManager& fileManager() {
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  return *files;
}

}  // namespace

ProfileManagerFile::ProfileManagerFile() {
  // The slots were built (each drawing its id); the record starts out all zero all the same.
  std::uint8_t zero[STORED_SIZE] = {};
  // Comes first because load() leaves the profiles untouched when the file is missing or fails;
  // without it the slots would keep their freshly drawn ids.
  loadRecord(zero);
  if (isUpgradeAllowed()) attemptUpgrade();
  load();
  // Has to follow load(), so that the index and name it corrects are the ones just read.
  onCurrentProfileChanged();
}

// The file manager must still exist at this point, since write() fetches it from the core
// services.
ProfileManagerFile::~ProfileManagerFile() { save(); }

// --- storage ---

void ProfileManagerFile::load() {
  FileManager& files = fileManager();
  const UString path = getProfileFilePath();
  if (!pathExists(path)) return;
  // An unreadable file stays where it is, so saving is blocked to keep the next write() from
  // replacing it.
  if (reportUnreadableFile(path, u"profile file", u"profiles")) {
    bSaveBlocked = true;
    return;
  }
  // Read into a local buffer first: a failed load cannot leave the profiles half overwritten.
  std::uint8_t record[STORED_SIZE];
  // The data folder is never inside an archive.
  const bool bWasReadingFromDisk = files.bReadFromDisk;
  // The flag belongs to the shared file manager, so it is changed for this one call and put back
  // before the result is looked at.
  files.bReadFromDisk = true;
  const bool bLoaded = files.loadPackedFile(getUserDataPath(), getProfileFileName(), FILE_VERSION, record, STORED_SIZE);
  files.bReadFromDisk = bWasReadingFromDisk;
  if (bLoaded) {
    loadRecord(record);
    return;
  }
  if (!setDamagedFileAside(path, u"profile file", u"profiles")) bSaveBlocked = true;
}

void ProfileManagerFile::save() { write(); }

bool ProfileManagerFile::write() {
  // Nothing is logged here; callers of write() learn of the refusal only from the false result.
  if (bSaveBlocked) return false;
  std::uint8_t record[STORED_SIZE];
  store(record);
  if (fileManager().savePackedFile(getUserDataPath(), getProfileFileName(), FILE_VERSION, record, STORED_SIZE))
    return true;
  XAF_LOG(formatString(u"WARNING: The profiles could not be saved to %s.", getProfileFilePath()));
  return false;
}

void ProfileManagerFile::store(std::uint8_t* bytes) const {
  // Clears just the 8 bytes before the profiles, so the word after the index is zero; each image
  // zeroes its own padding. Slot 2 starts at 8 + 2 * 464 = 936, and slot 9 ends at 4648.
  std::memset(bytes, 0, PROFILES_OFFSET);
  writeInt32LE(bytes, currentProfile);
  for (int i = 0; i < MAX_PROFILES; ++i) profiles[i].store(bytes + PROFILES_OFFSET + i * ProfileData::STORED_SIZE);
}

void ProfileManagerFile::loadRecord(const std::uint8_t* bytes) {
  // The index comes from the file and later selects a slot, so it is forced into 0..9: a stored 12
  // becomes 9, a stored -1 becomes 0.
  currentProfile = std::clamp(readInt32LE(bytes), 0, MAX_PROFILES - 1);
  for (int i = 0; i < MAX_PROFILES; ++i) profiles[i].load(bytes + PROFILES_OFFSET + i * ProfileData::STORED_SIZE);
}

// --- import from an older version ---

bool ProfileManagerFile::isUpgradeAllowed() const {
  if (fileManager().existsOnDisk(getProfileFilePath()))
    logMessage("ProfileManager::isUpgradeAllowed", u"Upgrade disallowed: Found existing PRO file.");
  return false;
}

void ProfileManagerFile::attemptUpgrade() {
  logMessage("ProfileManager::attemptUpgrade", u"ProfileManager: Attempting upgrade.");
  FileManager& files = fileManager();
  // The first version whose file loads wins and ends the loop; older folders are then not looked
  // at. A failed attempt touches only oldRecord, so the next one starts from the same profiles.
  for (const char16_t* version : UPGRADE_VERSIONS) {
    const UString folder = getUserDataPath() + u"../" + version + u"/";
    const UString versionText(version);
    // Versions up to 3.78 keep the old layout.
    const bool bOldLayout = versionText <= u"3.78";
    // The size also tells the loader how much to read: 2248 bytes for the old layout, 4648 for the
    // current one.
    std::vector<std::uint8_t> oldRecord(bOldLayout ? OLD_STORED_SIZE : STORED_SIZE);
    logMessage("ProfileManager::attemptUpgrade",
               formatString(u"ProfileManager: Attempting upgrade from v.%s", versionText));
    const bool bWasReadingFromDisk = files.bReadFromDisk;
    files.bReadFromDisk = true;
    const bool bLoaded = files.loadPackedFile(folder, getProfileFileName(), versionText, oldRecord.data(),
                                              static_cast<int>(oldRecord.size()));
    files.bReadFromDisk = bWasReadingFromDisk;
    if (!bLoaded) continue;
    if (bOldLayout)
      upgradeFrom360_378toCurrent(oldRecord.data());
    else if (versionText == u"3.79")
      upgradeFrom379toCurrent(oldRecord.data());
    else
      upgradeFrom380_384toCurrent(oldRecord.data());
    return;
  }
}

void ProfileManagerFile::upgradeFrom380_384toCurrent(const std::uint8_t* oldRecord) {
  upgradeFromCurrentLayout(oldRecord, "ProfileManager::upgradeFrom380_384toCurrent");
}

void ProfileManagerFile::upgradeFrom379toCurrent(const std::uint8_t* oldRecord) {
  upgradeFromCurrentLayout(oldRecord, "ProfileManager::upgradeFrom379toCurrent");
}

void ProfileManagerFile::upgradeFromCurrentLayout(const std::uint8_t* oldRecord, const char* function) {
  currentProfile = std::clamp(readInt32LE(oldRecord), 0, MAX_PROFILES - 1);
  for (int i = 0; i < MAX_PROFILES; ++i) importProfile(i, oldRecord + PROFILES_OFFSET + i * ProfileData::STORED_SIZE);
  logMessage(function, u"Upgrade successful.");
}

void ProfileManagerFile::upgradeFrom360_378toCurrent(const std::uint8_t* oldRecord) {
  // The old index sits at byte 4, but the profiles begin at byte 8 in both layouts; old slot 3
  // starts at 8 + 3 * 224 = 680.
  currentProfile = std::clamp(readInt32LE(oldRecord + 4), 0, MAX_PROFILES - 1);
  for (int i = 0; i < MAX_PROFILES; ++i) {
    const std::uint8_t* old = oldRecord + PROFILES_OFFSET + i * OLD_PROFILE_SIZE;
    // The same image with the name widened to the current field.
    std::uint8_t image[ProfileData::STORED_SIZE] = {};
    FixedUTF8String<OLD_NAME_SIZE> oldName;
    std::memcpy(oldName.data(), old, OLD_NAME_SIZE);
    FixedUTF8String<256> name;
    name.store(oldName.retrieve().substr(0, OLD_NAME_SIZE));
    std::memcpy(image + ProfileData::NAME_OFFSET, name.data(), name.size());
    // Copies the remaining 224 - 16 = 208 bytes in one piece, which fills the image exactly: 256 +
    // 208 = 464. The career statistics, for instance, move from old byte 24 to 264.
    std::memcpy(image + ProfileData::PROFILE_ID_OFFSET, old + OLD_NAME_SIZE, OLD_PROFILE_SIZE - OLD_NAME_SIZE);
    importProfile(i, image);
  }
  logMessage("ProfileManager::upgradeFrom360_378toCurrent", u"Upgrade successful.");
}

void ProfileManagerFile::importProfile(std::int32_t slot, const std::uint8_t* image) {
  // Decoding into a temporary lets ProfileData::load bring the values into range before the slot
  // receives them.
  ProfileData old;
  old.load(image);
  ProfileData& profile = profiles[slot];
  profile.name = old.name.retrieve();
  profile.profileId = old.profileId;
  profile.careerStats = old.careerStats;
  std::copy(std::begin(old.medalCounts), std::end(old.medalCounts), std::begin(profile.medalCounts));
  std::copy(std::begin(old.bUnlocked), std::end(old.bUnlocked), std::begin(profile.bUnlocked));
  std::copy(std::begin(old.unlockableOptions), std::end(old.unlockableOptions), std::begin(profile.unlockableOptions));
  profile.difficulty = old.difficulty;
  // The save games stay behind in the old folder.
  std::fill(std::begin(profile.bHasSavegame), std::end(profile.bHasSavegame), 0);
  profile.savedLives = 0;
  profile.lastPowerLevel = 0;
}

// --- the profiles ---

void ProfileManagerFile::resetSlot(std::int32_t slot) {
  XAF_ASSERT(slot >= 0 && slot < MAX_PROFILES);
  // The temporary draws a new id from the engine's generator, so each reset also advances that
  // generator.
  profiles[slot] = ProfileData();
}

std::int32_t ProfileManagerFile::getProfileCount() const {
  return static_cast<std::int32_t>(
      std::count_if(std::begin(profiles), std::end(profiles), [](const ProfileData& p) { return !p.isEmpty(); }));
}

UString ProfileManagerFile::getProfileName(std::int32_t slot) const {
  if (slot < 0 || slot >= MAX_PROFILES) return {};
  return profiles[slot].name.retrieve();
}

void ProfileManagerFile::addProfile(const UString& name) {
  auto free = std::find_if(std::begin(profiles), std::end(profiles), [](const ProfileData& p) { return p.isEmpty(); });
  if (free == std::end(profiles)) return;
  const auto slot = static_cast<std::int32_t>(free - std::begin(profiles));
  // A free slot may still carry the zero id of a cleared record, and save-game paths are built
  // from the id. The reset supplies a new one and must come before the name is set, as it empties
  // the name.
  resetSlot(slot);
  profiles[slot].name = name;
  currentProfile = slot;
  onCurrentProfileChanged();
}

void ProfileManagerFile::deleteProfile(std::int32_t slot) {
  if (slot < 0 || slot >= MAX_PROFILES) return;
  const bool bLastWasUsed = !profiles[MAX_PROFILES - 1].isEmpty();
  // With slots 0 to 3 used, deleting slot 1 moves 2 to 1 and 3 to 2, and the empty slot 4 then
  // clears slot 3.
  for (int i = slot + 1; i < MAX_PROFILES; ++i) profiles[i - 1] = profiles[i];
  // With every slot used the last one would stay a copy of the one before, sharing its id and so
  // its save games.
  if (bLastWasUsed) resetSlot(MAX_PROFILES - 1);
  // When the current profile is deleted, the one that moved into its slot takes over; if none did,
  // slot 0 becomes current.
  if (slot == currentProfile && profiles[currentProfile].isEmpty()) currentProfile = 0;
}

void ProfileManagerFile::onCurrentProfileChanged() {
  // Must precede current(), which reads an out-of-range index as slot 0: an index of 12 is settled
  // as slot 9 here.
  currentProfile = std::clamp(currentProfile, 0, MAX_PROFILES - 1);
  ProfileData& profile = current();
  UString name = profile.name.retrieve();
  if (name.size() > MAX_NAME_LENGTH) {
    // If a pair occupies units 15 and 16, name[15] is its first half and the name is cut to 15
    // units instead of 16.
    std::size_t length = MAX_NAME_LENGTH;
    // Half a surrogate pair is no character: the cut goes before the pair.
    if (name[length - 1] >= 0xd800 && name[length - 1] <= 0xdbff) --length;
    name.resize(length);
    profile.name = name;
  }
  logMessage("ProfileManager::onCurrentProfileChanged", formatString(u"Changing profile to '%s'...", name));
  if (global) global->highlightedHighScore = -1;
}

// --- the current profile's settings and career ---

void ProfileManagerFile::setDifficulty(std::int32_t difficulty) {
  current().difficulty = std::clamp(difficulty, 0, ProfileData::MAX_DIFFICULTY);
}

bool ProfileManagerFile::isUnlocked(std::int32_t unlockable) const {
  XAF_ASSERT(unlockable >= 0 && unlockable < UNLOCKABLE_COUNT);
  return current().bUnlocked[unlockable] != 0;
}

bool ProfileManagerFile::isUnlockableOptionOn(std::int32_t unlockable) const {
  XAF_ASSERT(unlockable >= 0 && unlockable < UNLOCKABLE_COUNT);
  return current().unlockableOptions[unlockable] != 0;
}

void ProfileManagerFile::setUnlockableOption(std::int32_t unlockable, bool bOn) {
  XAF_ASSERT(unlockable >= 0 && unlockable < UNLOCKABLE_COUNT);
  // Stores exactly 0 or 1, the range load() keeps. Whether the unlockable was earned is not tested
  // here.
  current().unlockableOptions[unlockable] = bOn ? 1 : 0;
}

std::int32_t ProfileManagerFile::getMedalCount(std::int32_t medal) const {
  XAF_ASSERT(medal >= 0 && medal < MEDAL_COUNT);
  return current().medalCounts[medal];
}

void ProfileManagerFile::awardMedal(std::int32_t medal) {
  XAF_ASSERT(medal >= 0 && medal < MEDAL_COUNT);
  std::int32_t& count = current().medalCounts[medal];
  // Stops at the largest value, because one more increment would overflow the signed counter.
  if (count < INT32_MAX) ++count;
}

ProfileManager::StatsImage ProfileManagerFile::getCareerStatsImage() const {
  StatsImage image;
  current().careerStats.store(image.data());
  return image;
}

// --- the current profile's save games ---

bool ProfileManagerFile::hasSavegame(std::int32_t kind) const {
  XAF_ASSERT(kind >= 0 && kind < SAVEGAME_KIND_COUNT);
  return current().bHasSavegame[kind] != 0;
}

void ProfileManagerFile::clearSavegame(std::int32_t kind) {
  XAF_ASSERT(kind >= 0 && kind < SAVEGAME_KIND_COUNT);
  // Drops only the flag, which is enough for loadSavegamePacket to return null; the save-game file
  // is not deleted here.
  current().bHasSavegame[kind] = 0;
}

void ProfileManagerFile::saveSavegamePacket(std::int32_t kind, const Packet& packet) {
  current().saveSavegamePacket(kind, packet);
}

std::unique_ptr<Packet> ProfileManagerFile::loadSavegamePacket(std::int32_t kind) {
  return current().loadSavegamePacket(kind);
}
