#pragma once
// The ten player profiles and the profile file that keeps them: the game's ProfileManager, made
// by the game globals through ProfileManagerSeam. The file ("QX7Pellavin.pro" in the data folder)
// is a packed data file of version "3.85" whose 4,648-byte record is the current profile's index,
// 4 zero bytes, then the ten 464-byte profile images in list order.
//
// Occupied slots stay at the front: adding takes the first free slot, deleting moves the later
// ones down. A profile file that is there but does not load is kept as "<file>.damaged" before
// anything can be saved over it.

#include <cstddef>
#include <cstdint>

#include "career/ProfileData.h"
#include "runtime/ProfileManager.h"

class ProfileManagerFile : public ProfileManager {
 public:
  static constexpr std::size_t PROFILES_OFFSET = 8;
  // The version text of the packed file.
  static constexpr char16_t FILE_VERSION[] = u"3.85";
  // The longest name a current profile keeps, in UTF-16 units.
  static constexpr std::size_t MAX_NAME_LENGTH = 16;
  // The older versions whose profiles can be imported, newest first.
  static constexpr const char16_t* UPGRADE_VERSIONS[] = {u"3.84", u"3.83", u"3.82", u"3.81", u"3.80",
                                                         u"3.79", u"3.78", u"3.76", u"3.72", u"3.60"};
  // The layout of versions 3.60 to 3.78: the current index in the second word, and profiles with a
  // 16-byte name, so everything after the name stands 240 bytes earlier.
  static constexpr std::size_t OLD_NAME_SIZE = 16;
  static constexpr std::size_t OLD_PROFILE_SIZE = ProfileData::STORED_SIZE - (256 - OLD_NAME_SIZE);
  static constexpr std::size_t OLD_STORED_SIZE = PROFILES_OFFSET + MAX_PROFILES * OLD_PROFILE_SIZE;

  // Builds the ten slots, clears the whole record, loads the file and applies the current profile.
  // The import gate stays closed.
  ProfileManagerFile();
  // Saves the profiles.
  ~ProfileManagerFile() override;

  // --- storage ---
  // Reads the profile file over the record. A missing file leaves the record as it was, silently;
  // a file that does not load is logged and renamed to "<file>.damaged".
  void load();
  // Writes the whole record to the profile file, replacing the old one only by a complete new one.
  void save() override;
  // The same, telling whether the file was written (save only logs a failure).
  bool write();
  // Writes or reads the STORED_SIZE bytes of the record.
  void store(std::uint8_t* bytes) const;
  void loadRecord(const std::uint8_t* bytes);

  // --- import from an older version ---
  // Always false; logs "Upgrade disallowed: Found existing PRO file." when the current file exists.
  bool isUpgradeAllowed() const;
  // Imports the profiles of the newest older version's file that loads, over a cleared record.
  void attemptUpgrade();
  // Take the current index and each slot's name, id, career statistics, medals, unlockables and
  // difficulty from an old record; the save-game flags and counters stay 0.
  void upgradeFrom380_384toCurrent(const std::uint8_t* oldRecord);
  void upgradeFrom379toCurrent(const std::uint8_t* oldRecord);
  void upgradeFrom360_378toCurrent(const std::uint8_t* oldRecord);

  // --- the profiles ---
  // Gives the slot a new, empty profile with a new id.
  void resetSlot(std::int32_t slot);
  std::int32_t getProfileCount() const override;
  UString getProfileName(std::int32_t slot) const override;
  // Nothing happens while all ten slots are used.
  void addProfile(const UString& name) override;
  // A slot outside 0..9 is ignored.
  void deleteProfile(std::int32_t slot) override;
  // Cuts the current name to MAX_NAME_LENGTH (never inside a surrogate pair), logs the change and
  // clears the hall of fame's highlight.
  void onCurrentProfileChanged() override;
  // The current slot's profile (slot 0 while currentProfile is out of range).
  ProfileData& current() { return profiles[currentSlot()]; }
  const ProfileData& current() const { return profiles[currentSlot()]; }

  // --- the current profile's settings and career ---
  std::int32_t getDifficulty() const override { return current().difficulty; }
  void setDifficulty(std::int32_t difficulty) override;
  bool isUnlocked(std::int32_t unlockable) const override;
  bool isUnlockableOptionOn(std::int32_t unlockable) const override;
  void setUnlockableOption(std::int32_t unlockable, bool bOn) override;
  bool isUnlockableActive(std::int32_t unlockable) const override { return current().isUnlockableActive(unlockable); }
  std::int32_t getMedalCount(std::int32_t medal) const override;
  void awardMedal(std::int32_t medal) override;
  StatsImage getCareerStatsImage() const override;
  void setCareerStatsImage(const StatsImage& image) override { current().careerStats.load(image.data()); }
  std::int32_t getLastPowerLevel() const override { return current().lastPowerLevel; }
  void setLastPowerLevel(std::int32_t level) override { current().lastPowerLevel = level; }
  std::int32_t getSoloLives() const override { return current().savedLives; }
  void setSoloLives(std::int32_t lives) override { current().savedLives = lives; }

  // --- the current profile's save games ---
  bool hasSavegame(std::int32_t kind) const override;
  void clearSavegame(std::int32_t kind) override;
  void saveSavegamePacket(std::int32_t kind, const Packet& packet) override;
  std::unique_ptr<Packet> loadSavegamePacket(std::int32_t kind) override;

  // --- fields ---
  ProfileData profiles[MAX_PROFILES];

 private:
  // Imports one slot from a profile image of the current layout.
  void importProfile(std::int32_t slot, const std::uint8_t* image);
  // The current-layout converters' common body; function names the log line.
  void upgradeFromCurrentLayout(const std::uint8_t* oldRecord, const char* function);

  std::int32_t currentSlot() const { return currentProfile >= 0 && currentProfile < MAX_PROFILES ? currentProfile : 0; }
  // Set when a damaged profile file could not be moved aside: saving would destroy it.
  bool bSaveBlocked = false;
};

static_assert(ProfileManagerFile::OLD_PROFILE_SIZE == 224 && ProfileManagerFile::OLD_STORED_SIZE == 2248);
static_assert(ProfileManagerFile::PROFILES_OFFSET + ProfileManager::MAX_PROFILES * ProfileData::STORED_SIZE ==
              ProfileManager::STORED_SIZE);
