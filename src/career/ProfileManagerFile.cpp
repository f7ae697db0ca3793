#include "career/ProfileManagerFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "career/DataFileNames.h"
#include "core/CoreServices.h"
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

// How many "<file>.damaged" names are tried before a damaged file is left where it is.
constexpr int MAX_DAMAGED_COPIES = 100;

}  // namespace

ProfileManagerFile::ProfileManagerFile() {
  // The slots were built (each drawing its id); the record starts out all zero all the same.
  std::uint8_t zero[STORED_SIZE] = {};
  loadRecord(zero);
  // Profiles of older versions are not imported.
  load();
  onCurrentProfileChanged();
}

ProfileManagerFile::~ProfileManagerFile() { save(); }

// --- storage ---

void ProfileManagerFile::load() {
  FileManager& files = fileManager();
  const UString path = getProfileFilePath();
  if (!pathExists(path)) return;
  std::uint8_t record[STORED_SIZE];
  // The data folder is never inside an archive.
  const bool bWasReadingFromDisk = files.bReadFromDisk;
  files.bReadFromDisk = true;
  const bool bLoaded = files.loadPackedFile(getUserDataPath(), getProfileFileName(), FILE_VERSION, record, STORED_SIZE);
  files.bReadFromDisk = bWasReadingFromDisk;
  if (bLoaded) {
    loadRecord(record);
    return;
  }
  setDamagedFileAside();
}

void ProfileManagerFile::setDamagedFileAside() {
  const UString path = getProfileFilePath();
  for (int copy = 1; copy <= MAX_DAMAGED_COPIES; ++copy) {
    const UString aside = copy == 1 ? path + u".damaged" : path + formatString(u".damaged.%d", copy);
    if (pathExists(aside)) continue;
    if (renameFile(path, aside)) {
      XAF_LOG(formatString(u"WARNING: The profile file %s is damaged or of another version and was not loaded; it "
                           u"is kept as %s.",
                           path, aside));
      return;
    }
    break;
  }
  bSaveBlocked = true;
  XAF_LOG(formatString(u"WARNING: The profile file %s is damaged or of another version and was not loaded; it "
                       u"could not be set aside, so this run does not save the profiles over it.",
                       path));
}

void ProfileManagerFile::save() {
  if (bSaveBlocked) return;
  std::uint8_t record[STORED_SIZE];
  store(record);
  if (!fileManager().savePackedFile(getUserDataPath(), getProfileFileName(), FILE_VERSION, record, STORED_SIZE))
    XAF_LOG(formatString(u"WARNING: The profiles could not be saved to %s.", getProfileFilePath()));
}

void ProfileManagerFile::store(std::uint8_t* bytes) const {
  std::memset(bytes, 0, PROFILES_OFFSET);
  writeInt32LE(bytes, currentProfile);
  for (int i = 0; i < MAX_PROFILES; ++i) profiles[i].store(bytes + PROFILES_OFFSET + i * ProfileData::STORED_SIZE);
}

void ProfileManagerFile::loadRecord(const std::uint8_t* bytes) {
  currentProfile = std::clamp(readInt32LE(bytes), 0, MAX_PROFILES - 1);
  for (int i = 0; i < MAX_PROFILES; ++i) profiles[i].load(bytes + PROFILES_OFFSET + i * ProfileData::STORED_SIZE);
}

// --- the profiles ---

void ProfileManagerFile::resetSlot(std::int32_t slot) {
  XAF_ASSERT(slot >= 0 && slot < MAX_PROFILES);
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
  resetSlot(slot);
  profiles[slot].name = name;
  currentProfile = slot;
  onCurrentProfileChanged();
}

void ProfileManagerFile::deleteProfile(std::int32_t slot) {
  if (slot < 0 || slot >= MAX_PROFILES) return;
  const bool bLastWasUsed = !profiles[MAX_PROFILES - 1].isEmpty();
  for (int i = slot + 1; i < MAX_PROFILES; ++i) profiles[i - 1] = profiles[i];
  // With every slot used the last one would stay a copy of the one before, sharing its id and so
  // its save games.
  if (bLastWasUsed) resetSlot(MAX_PROFILES - 1);
  if (slot == currentProfile && profiles[currentProfile].isEmpty()) currentProfile = 0;
}

void ProfileManagerFile::onCurrentProfileChanged() {
  currentProfile = std::clamp(currentProfile, 0, MAX_PROFILES - 1);
  ProfileData& profile = current();
  UString name = profile.name.retrieve();
  if (name.size() > MAX_NAME_LENGTH) {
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
  current().unlockableOptions[unlockable] = bOn ? 1 : 0;
}

std::int32_t ProfileManagerFile::getMedalCount(std::int32_t medal) const {
  XAF_ASSERT(medal >= 0 && medal < MEDAL_COUNT);
  return current().medalCounts[medal];
}

void ProfileManagerFile::awardMedal(std::int32_t medal) {
  XAF_ASSERT(medal >= 0 && medal < MEDAL_COUNT);
  std::int32_t& count = current().medalCounts[medal];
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
  current().bHasSavegame[kind] = 0;
}

void ProfileManagerFile::saveSavegamePacket(std::int32_t kind, const Packet& packet) {
  current().saveSavegamePacket(kind, packet);
}

std::unique_ptr<Packet> ProfileManagerFile::loadSavegamePacket(std::int32_t kind) {
  return current().loadSavegamePacket(kind);
}
