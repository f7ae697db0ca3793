#pragma once
// The one record of every user option: graphics, sound, controls and key bindings of both
// players, network settings, and the local table of ten high scores. The game globals own one for
// the whole run; every screen and the game read and write its fields directly, and
// Global::applyConfiguration hands the graphics, audio and input options to the engine.
//
// The fields are those of the ".hst" file's record, in its order, with their defaults. What makes
// the record persistent (its file, the high-score table's proofs, the imports) is built by a later
// folder, which derives from this class and fills GameConfigurationSeam. Until then the globals
// use this class itself: the defaults, kept for the run, never stored.

#include <array>
#include <cstdint>

#include "core/FixedUTF8String.h"
#include "core/NetAddress.h"
#include "core/UString.h"
#include "core/Vector3f.h"
#include "runtime/Seam.h"

// One entry of the high-score table.
struct HIGHSCOREENTRY {
  static constexpr int STORED_SIZE = 296;

  std::array<std::uint8_t, 16> digest{};  // proof of the entry; all zero for default entries
  FixedUTF8String<256> name;              // the player's profile name
  std::int32_t score = 0;
  std::int32_t wave = 0;                  // the wave reached
  std::int32_t difficulty = 0;            // 0..2
  std::array<std::uint8_t, 4> padding{};  // carried along unchanged when entries move
  std::int64_t time = 0;                  // seconds since 1970 (UTC) when the entry was written
};

class GameConfiguration {
 public:
  // The size of the stored record, the ".hst" file's payload.
  static constexpr int STORED_SIZE = 3304;
  static constexpr int HIGHSCORE_COUNT = 10;
  static constexpr int PLAYERS = 2;

  // Values of controlMethod: the ship follows the steering finger, or copies its movement.
  enum ControlMethod : std::int32_t { CONTROL_TOUCH = 0, CONTROL_DRAG = 1 };
  // Values of firingMode: the steering finger fires, an on-screen fire button on either side, or
  // every finger after the steering one fires.
  enum FiringMode : std::int32_t {
    FIRING_AUTOMATIC = 0,
    FIRING_BUTTON_LEFT = 1,
    FIRING_BUTTON_RIGHT = 2,
    FIRING_TWO_FINGERS = 3,
  };

  // Every field at its default; the high-score table empty.
  GameConfiguration();
  virtual ~GameConfiguration() = default;

  // --- persistence: the stand-in keeps the defaults and stores nothing ---
  // Reads the record from its file; a missing or damaged file leaves the fields as they are.
  virtual void load() {}
  // Writes the record to its file.
  virtual void save() {}
  // Enters a finished game's score in the table; the index 0..9 of the new entry, or -1 when the
  // score does not enter it.
  virtual std::int32_t addHighScore(std::int32_t score, std::int32_t wave, std::int32_t difficulty, bool bSigned,
                                    const UString& name);
  // The table of default entries.
  virtual void resetHighScores() {}
  // Clears every key and joystick-button binding of both players and the chat key where it equals
  // code, so that a code is bound to one control only.
  virtual void unbindKey(std::int32_t code);

  // --- fields, in the stored order, with their defaults ---
  FixedUTF8String<32> gameName;
  FixedUTF8String<16> gameVersion;
  FixedUTF8String<32> reservedText;
  std::int32_t installationId = 0;
  std::array<char, 2> countryCode{'-', '-'};
  std::array<HIGHSCOREENTRY, HIGHSCORE_COUNT> highScores{};
  std::int32_t detail = 1;  // graphics detail: 0 low, 1 high
  std::int32_t maxFps = 100;
  bool bFullScreen = true;
  bool bLetterbox = true;
  bool bBilinearFilter = true;
  bool bVSync = false;
  bool bShowFps = false;
  std::int32_t audioQuality = 1;  // 0 11025 Hz, 1 22050 Hz, 2 44100 Hz
  std::int32_t soundVolume = 24;  // 0..24
  std::int32_t musicVolume = 15;  // 0..24
  bool bInGameMusic = true;
  bool bMuteAudio = false;
  std::int32_t sensitivity = 2;      // 0..4
  std::int32_t dragSensitivity = 1;  // 0..4
  std::int32_t controlMethod = 1;    // 0 touch, 1 drag
  std::int32_t firingMode = 0;       // 0 automatic .. 3 two fingers
  bool bAllowCheats = false;
  bool bInGameHelp = true;
  FixedUTF8String<32> gameKeyword;
  bool bNetworkSetUp = false;
  NetAddress masterServer;
  std::int32_t connectionType = 2;
  std::int32_t maxPlayers = 4;
  std::int32_t searchRange = 2;
  std::int32_t country = 0;
  Vector3f location{0.0f, 0.0f, -1.0f};  // (0, 0, -1): not chosen
  std::int32_t joystickDeadZone = 5;     // 0..24; the engine's dead zone is 0.5 × value / 24
  // Input codes per player, player 1 first.
  std::array<std::int32_t, PLAYERS> keyLeft{203, 30};
  std::array<std::int32_t, PLAYERS> keyRight{205, 32};
  std::array<std::int32_t, PLAYERS> keyUp{200, 17};
  std::array<std::int32_t, PLAYERS> keyDown{208, 45};
  std::array<std::int32_t, PLAYERS> keyFire{57, 42};
  std::array<std::int32_t, PLAYERS> keyMissile{28, 29};
  std::int32_t keyChat = 20;
  std::array<std::int32_t, PLAYERS> joystickNumber{0, 1};
  std::array<std::int32_t, PLAYERS> joystickFire{272, 320};
  std::array<std::int32_t, PLAYERS> joystickMissile{273, 321};
  std::array<std::int32_t, PLAYERS> joystickMenu{279, 327};
  std::int32_t mouseFireButton = 0;  // 0 left, 1 right, 2 middle
  std::int32_t mouseMissileButton = 1;
  bool bProfileNameMissing = true;
};

// Makes the game's record (a derived class that loads itself); while empty the globals use the
// stand-in above.
using GameConfigurationSeam = Seam<struct GameConfigurationSeamTag, GameConfiguration* (*)()>;
