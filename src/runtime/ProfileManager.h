#pragma once
// The ten player profiles as the code before the career folder sees them: the current profile,
// the names, what game code and the front end read and change of the current profile, and their
// storage. The game globals own one for the whole run and save it before they go.
//
// The profile records themselves and their file are built by the career folder, which derives
// from this class and fills ProfileManagerSeam. This class itself is the stand-in the globals use
// while nothing fills the seam: no profiles, nothing stored, every value at its reset state.
//
// Every accessor below acts on the current profile.

#include <array>
#include <cstdint>
#include <memory>

#include "core/Packet.h"
#include "core/UString.h"
#include "runtime/Seam.h"

// The medals a profile counts, by their index in the profile's medal counts. The game controller
// awards the wave medals at the end of every wave and the planet medals at the end of a star
// system; nothing awards the last five.
enum Medal : std::int32_t {
  MEDAL_WAVE_30_MULTIKILL = 0,     // MEDALWAVE30MULTIKILL: a multikill of 30 or more
  MEDAL_WAVE_90_COINS = 1,         // MEDALWAVE90COINS: 90 % of the coins collected
  MEDAL_WAVE_90_ACCURACY = 2,      // MEDALWAVE90ACCURACY: 90 % of the shots hit
  MEDAL_WAVE_90_FOOD = 3,          // MEDALWAVE90FOOD: 90 % of the food collected
  MEDAL_PLANET_90_KILL_RATIO = 4,  // MEDALPLANET90KILLRATIO: 90 % of the enemies killed
  MEDAL_PLANET_NO_DEATHS = 5,      // MEDALPLANETNODEATHS: no life lost
  MEDAL_PLANET_NO_MISSILES = 6,    // MEDALPLANETNOMISSILES: no missile used
  MEDAL_PLANET_NO_POWERUPS = 7,    // MEDALPLANETNOPOWERUPS: power-ups came, none collected
  MEDAL_GAME_NO_MISSILES = 8,      // MEDALGAMENOMISSILES
  MEDAL_GAME_NO_DEATHS = 9,        // MEDALGAMENODEATHS
  MEDAL_WIN_DIFFICULTY_0 = 10,     // MEDALWINDIFFICULTY0
  MEDAL_WIN_DIFFICULTY_1 = 11,     // MEDALWINDIFFICULTY1
  MEDAL_WIN_DIFFICULTY_2 = 12,     // MEDALWINDIFFICULTY2
  MEDAL_COUNT = 13
};
// Ratios of the medal checks need at least this denominator.
inline constexpr std::int32_t MEDAL_MIN_DENOMINATOR = 10;

// The career unlockables, by their index in the profile's unlocked flags and options. Only a solo
// game applies options 1 to 6; option 0 also governs the difficulty choice of network games.
enum Unlockable : std::int32_t {
  UNLOCKABLE_DIFFICULTY_2 = 0,        // UNLOCKABLEDIFFICULTY2: difficulty 2 may be chosen
  UNLOCKABLE_DAMAGE_INDICATOR = 1,    // UNLOCKABLEDAMAGEINDICATOR: a popup per hit on an enemy
  UNLOCKABLE_POINTS_INDICATOR = 2,    // UNLOCKABLEPOINTSINDICATOR: a popup per score gain
  UNLOCKABLE_PROGRESS_INDICATOR = 3,  // UNLOCKABLEPROGRESSINDICATOR: wave progress on the HUD
  UNLOCKABLE_FORK_WEAPON = 4,         // UNLOCKABLEFORKWEAPON: gifts may carry the fork weapon
  UNLOCKABLE_ALTERNATIVE_SUPER = 5,   // UNLOCKABLEALTERNATIVESUPER: mine bombs for missiles
  UNLOCKABLE_RED_HERRING = 6,         // UNLOCKABLEREDHERRING: the red-herring food sprite
  UNLOCKABLE_COUNT = 7
};

// The two save games a profile can hold.
enum SavegameKind : std::int32_t {
  SAVEGAME_WAVE = 0,    // the mission after the last completed wave
  SAVEGAME_PLANET = 1,  // the checkpoint at the start of the last star system reached
  SAVEGAME_KIND_COUNT = 2
};

class ProfileManager {
 public:
  static constexpr int MAX_PROFILES = 10;
  // Sizes of the stored records of the profile file.
  static constexpr int STORED_SIZE = 4648;
  static constexpr int PROFILE_DATA_SIZE = 464;
  static constexpr int STATS_SIZE = 96;
  // The career statistics as the stored image of the statistics record.
  using StatsImage = std::array<std::uint8_t, STATS_SIZE>;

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

  // --- the current profile's settings ---
  // Mission difficulty, 0 to 2.
  virtual std::int32_t getDifficulty() const { return 0; }
  virtual void setDifficulty(std::int32_t) {}
  // Whether the unlockable has been earned; its option can be switched on only then.
  virtual bool isUnlocked(std::int32_t) const { return false; }
  // Whether the player switched the unlockable's option on.
  virtual bool isUnlockableOptionOn(std::int32_t) const { return false; }
  virtual void setUnlockableOption(std::int32_t, bool) {}
  // True in a solo game (the current role's game type is local) with the option on.
  virtual bool isUnlockableActive(std::int32_t) const { return false; }

  // --- the current profile's career ---
  // How often the medal was awarded.
  virtual std::int32_t getMedalCount(std::int32_t) const { return 0; }
  // Adds one award of the medal.
  virtual void awardMedal(std::int32_t) {}
  // The career statistics as their stored image (zero in a reset profile).
  virtual StatsImage getCareerStatsImage() const { return {}; }
  virtual void setCareerStatsImage(const StatsImage&) {}
  // The last power level a weapon reached in a solo game; a restored weapon gets no more.
  virtual std::int32_t getLastPowerLevel() const { return 0; }
  virtual void setLastPowerLevel(std::int32_t) {}
  // The lives of the running solo game: the player record writes them, a restore never gives more.
  virtual std::int32_t getSoloLives() const { return soloLives; }
  virtual void setSoloLives(std::int32_t lives) { soloLives = lives; }

  // --- the current profile's save games (kind: SavegameKind) ---
  // Whether a save game of the kind was written since the flag was last cleared.
  virtual bool hasSavegame(std::int32_t) const { return false; }
  virtual void clearSavegame(std::int32_t) {}
  // Stores the packet's bytes as the save game of the kind; the packet stays the caller's.
  virtual void saveSavegamePacket(std::int32_t, const Packet&) {}
  // The save game of the kind as a packet ready for reading, or null when there is none or it is
  // damaged.
  virtual std::unique_ptr<Packet> loadSavegamePacket(std::int32_t) { return nullptr; }

  // --- fields ---
  std::int32_t currentProfile = 0;  // 0..9

 private:
  std::int32_t soloLives = 5;  // the stand-in's lives field
};

// Makes the game's profile manager (a derived class that loads the profiles); while empty the
// globals use the stand-in above.
using ProfileManagerSeam = Seam<struct ProfileManagerSeamTag, ProfileManager* (*)()>;
