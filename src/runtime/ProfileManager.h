#pragma once
// The ten player profiles as the code before the career folder sees them: the current profile,
// the names, and their storage. The game globals own one for the whole run and save it before
// they go.
//
// The profile records themselves (names, options, medals, statistics, saved games) and their file
// are built by a later folder, which derives from this class, adds what its readers need here as
// virtual operations, and fills ProfileManagerSeam. Until then the globals use this class itself:
// no profiles, nothing stored.

#include <cstdint>
#include <memory>

#include "core/Packet.h"
#include "core/UString.h"
#include "runtime/Seam.h"

class ProfileManager {
 public:
  static constexpr int MAX_PROFILES = 10;
  // Sizes of the stored records of the profile file.
  static constexpr int STORED_SIZE = 4648;
  static constexpr int PROFILE_DATA_SIZE = 464;
  static constexpr int STATS_SIZE = 96;

  ProfileManager() = default;
  // A derived manager saves the profiles before it goes.
  virtual ~ProfileManager() = default;
  ProfileManager(const ProfileManager&) = delete;
  ProfileManager& operator=(const ProfileManager&) = delete;

  // --- storage: the stand-in stores nothing ---
  virtual void save() {}

  // --- the profiles ---
  // The slots with a name.
  virtual std::int32_t getProfileCount() const { return 0; }
  // The name of the profile in a slot; empty for an empty slot.
  virtual UString getProfileName(std::int32_t) const { return {}; }
  // Fills the first empty slot with a new profile of that name and makes it current.
  virtual void addProfile(const UString&) {}
  // Removes a slot; the later slots move down.
  virtual void deleteProfile(std::int32_t) {}
  // Applies the current profile's settings after currentProfile changed.
  virtual void onCurrentProfileChanged() {}

  // --- the current profile, as the game session reads and writes it ---
  // The difficulty, 0 to 2.
  virtual std::int32_t getDifficulty() const { return 0; }
  // The saved game of a kind (0 wave progress, 1 planet checkpoint) as a packet ready for reading;
  // null when there is none or it is damaged.
  virtual std::unique_ptr<Packet> loadSavegamePacket(std::int32_t /*kind*/) { return nullptr; }
  // The lives of the running solo game: the player record writes them, a restore never gives more.
  virtual std::int32_t getSoloLives() const { return soloLives; }
  virtual void setSoloLives(std::int32_t lives) { soloLives = lives; }
  // The unlocks of the points shown for each score and of the wave progress indicator.
  virtual bool isPointsIndicatorUnlocked() const { return false; }
  virtual bool isProgressIndicatorUnlocked() const { return false; }

  // --- fields ---
  std::int32_t currentProfile = 0;  // 0..9

 private:
  std::int32_t soloLives = 5;  // the stand-in's lives field
};

// Makes the game's profile manager (a derived class that loads the profiles); while empty the
// globals use the stand-in above.
using ProfileManagerSeam = Seam<struct ProfileManagerSeamTag, ProfileManager* (*)()>;
