#pragma once
// The game configuration and its file: the game's GameConfiguration, made by the game globals
// through GameConfigurationSeam. The file ("QX7Pellavin.hst" in the data folder) is a packed data
// file of version "3.85" whose payload is the 3,304-byte record, written and read field by field
// in little-endian order at the offsets below. A file that is there but does not load is kept as
// "<file>.damaged" before anything can be saved over it.
//
// The high-score table keeps ten entries, best first. An entry entered from a game that counts
// for the career is signed: its digest is the MD5 of the digest constant followed by the entry's
// 296 bytes with a zero digest; an unsigned entry's digest is 0x01 and fifteen zeros.
//
// Earlier versions kept their file in sibling version folders. Importing it is switched off
// (isUpgradeAllowed answers false), but attemptUpgrade still works when called.

#include <cstddef>
#include <cstdint>

#include "platform/Clock.h"
#include "runtime/GameConfiguration.h"

class GameConfigurationFile : public GameConfiguration {
 public:
  // The version text of the packed file.
  static constexpr char16_t FILE_VERSION[] = u"3.85";
  // The older versions whose high-score tables can be imported, newest first.
  static constexpr const char16_t* UPGRADE_VERSIONS[] = {u"3.84", u"3.83", u"3.82", u"3.81"};

  // --- byte offsets of the stored record ---
  static constexpr std::size_t GAME_NAME_OFFSET = 0;
  static constexpr std::size_t GAME_VERSION_OFFSET = 32;
  static constexpr std::size_t RESERVED_TEXT_OFFSET = 48;
  static constexpr std::size_t INSTALLATION_ID_OFFSET = 80;
  static constexpr std::size_t COUNTRY_CODE_OFFSET = 84;
  static constexpr std::size_t HIGHSCORES_OFFSET = 88;
  static constexpr std::size_t DETAIL_OFFSET = 3048;
  static constexpr std::size_t MAX_FPS_OFFSET = 3052;
  static constexpr std::size_t FULL_SCREEN_OFFSET = 3056;
  static constexpr std::size_t LETTERBOX_OFFSET = 3057;
  static constexpr std::size_t BILINEAR_FILTER_OFFSET = 3058;
  static constexpr std::size_t VSYNC_OFFSET = 3059;
  static constexpr std::size_t SHOW_FPS_OFFSET = 3060;
  static constexpr std::size_t AUDIO_QUALITY_OFFSET = 3064;
  static constexpr std::size_t SOUND_VOLUME_OFFSET = 3068;
  static constexpr std::size_t MUSIC_VOLUME_OFFSET = 3072;
  static constexpr std::size_t IN_GAME_MUSIC_OFFSET = 3076;
  static constexpr std::size_t MUTE_AUDIO_OFFSET = 3077;
  static constexpr std::size_t SENSITIVITY_OFFSET = 3080;
  static constexpr std::size_t DRAG_SENSITIVITY_OFFSET = 3084;
  static constexpr std::size_t CONTROL_METHOD_OFFSET = 3088;
  static constexpr std::size_t FIRING_MODE_OFFSET = 3092;
  static constexpr std::size_t ALLOW_CHEATS_OFFSET = 3096;
  static constexpr std::size_t IN_GAME_HELP_OFFSET = 3097;
  static constexpr std::size_t GAME_KEYWORD_OFFSET = 3098;
  static constexpr std::size_t NETWORK_SET_UP_OFFSET = 3130;
  static constexpr std::size_t MASTER_SERVER_OFFSET = 3132;
  static constexpr std::size_t CONNECTION_TYPE_OFFSET = 3148;
  static constexpr std::size_t MAX_PLAYERS_OFFSET = 3152;
  static constexpr std::size_t SEARCH_RANGE_OFFSET = 3156;
  static constexpr std::size_t COUNTRY_OFFSET = 3160;
  static constexpr std::size_t LOCATION_OFFSET = 3164;
  static constexpr std::size_t JOYSTICK_DEAD_ZONE_OFFSET = 3176;
  static constexpr std::size_t KEY_LEFT_OFFSET = 3180;
  static constexpr std::size_t KEY_RIGHT_OFFSET = 3188;
  static constexpr std::size_t KEY_UP_OFFSET = 3196;
  static constexpr std::size_t KEY_DOWN_OFFSET = 3204;
  static constexpr std::size_t KEY_FIRE_OFFSET = 3212;
  static constexpr std::size_t KEY_MISSILE_OFFSET = 3220;
  static constexpr std::size_t KEY_CHAT_OFFSET = 3228;
  static constexpr std::size_t JOYSTICK_NUMBER_OFFSET = 3232;
  static constexpr std::size_t JOYSTICK_FIRE_OFFSET = 3240;
  static constexpr std::size_t JOYSTICK_MISSILE_OFFSET = 3248;
  static constexpr std::size_t JOYSTICK_MENU_OFFSET = 3256;
  static constexpr std::size_t MOUSE_FIRE_BUTTON_OFFSET = 3264;
  static constexpr std::size_t MOUSE_MISSILE_BUTTON_OFFSET = 3268;
  static constexpr std::size_t RESERVED_BLOCK_OFFSET = 3272;
  static constexpr std::size_t PROFILE_NAME_MISSING_OFFSET = 3284;

  // --- byte offsets inside a stored high-score entry ---
  static constexpr std::size_t ENTRY_DIGEST_OFFSET = 0;
  static constexpr std::size_t ENTRY_NAME_OFFSET = 16;
  static constexpr std::size_t ENTRY_SCORE_OFFSET = 272;
  static constexpr std::size_t ENTRY_WAVE_OFFSET = 276;
  static constexpr std::size_t ENTRY_DIFFICULTY_OFFSET = 280;
  static constexpr std::size_t ENTRY_PADDING_OFFSET = 284;
  static constexpr std::size_t ENTRY_TIME_OFFSET = 288;

  // setDefaults, then load; the import gate stays closed. "Now" for the high-score times is the
  // engine's clock (the system clock while there is no engine).
  GameConfigurationFile();
  explicit GameConfigurationFile(Clock& clock);

  // --- defaults ---
  // Every field to its default, every padding byte zero, the default high-score table.
  void setDefaults();
  // Entry i: no name, score 100000 - 10000 i, wave 10 - i, difficulty 0, zero digest, time now.
  void resetHighScores() override;

  // --- storage ---
  // Reads the file over the record. A missing file leaves the record as it was, silently; one of
  // another size, version or game, or damaged, is logged and renamed to "<file>.damaged". Then
  // draws installationId when it is 0.
  void load() override;
  // Writes the whole record to the file, replacing the old one only by a complete new one.
  void save() override;
  // Writes the STORED_SIZE bytes of the record; padding and the reserved block are zero.
  void store(std::uint8_t* bytes) const;
  // Reads the STORED_SIZE bytes of a record. Every value used as an index, a range or a switch is
  // brought into its range, whatever the bytes held.
  void loadRecord(const std::uint8_t* bytes);
  // Writes or reads the HIGHSCOREENTRY::STORED_SIZE bytes of one entry; every byte of the entry
  // (name bytes behind the terminator and padding included) is carried.
  static void storeEntry(const HIGHSCOREENTRY& entry, std::uint8_t* bytes);
  static void loadEntry(HIGHSCOREENTRY& entry, const std::uint8_t* bytes);

  // --- the high-score table ---
  // Inserts below every entry with a score at least as high; -1 (table unchanged) when that is
  // below the tenth.
  std::int32_t addHighScore(std::int32_t score, std::int32_t wave, std::int32_t difficulty, bool bSigned,
                            const UString& name) override;
  // The digest a signed entry carries: MD5 of the digest constant and the entry with a zero digest.
  static std::array<std::uint8_t, 16> signEntry(const HIGHSCOREENTRY& entry);

  // --- import from an older version ---
  // Always false; logs "Upgrade disallowed: Found existing HST file." when the current file exists.
  bool isUpgradeAllowed() const;
  // Imports the high-score table of the newest older version's file that loads.
  void attemptUpgrade();
  // Takes the ten entries of an old record (same layout), with their digests zeroed.
  void upgradeFrom381_384toCurrent(const std::uint8_t* oldRecord);

 private:
  // installationId from two draws of the engine's generator: the second's high half, the first's.
  void drawInstallationId();

  Clock& clock;
  // Set when a damaged file could not be moved aside: saving would destroy it.
  bool bSaveBlocked = false;
};

static_assert(GameConfigurationFile::HIGHSCORES_OFFSET +
                  GameConfiguration::HIGHSCORE_COUNT * HIGHSCOREENTRY::STORED_SIZE ==
              GameConfigurationFile::DETAIL_OFFSET);
static_assert(GameConfigurationFile::PROFILE_NAME_MISSING_OFFSET + 1 + 19 == GameConfiguration::STORED_SIZE);
