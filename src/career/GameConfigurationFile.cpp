/*
 * Keeps the game configuration, high scores included, as one fixed-size record in a packed file.
 * Construction sets the defaults and then loads over them, so a missing or damaged file still
 * leaves a full set of options. store and loadRecord are mirror images that walk the same field
 * tables, and values are forced into range on the way in only. bSaveBlocked links load to save:
 * when load has to leave an existing file where it is, save writes nothing over it.
 */
#include "career/GameConfigurationFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "career/DataFileNames.h"
#include "core/CoreServices.h"
#include "core/DamagedFile.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/LocalRandom.h"
#include "core/Logger.h"
#include "core/Md5.h"
#include "core/PlatformUtils.h"
#include "core/TextFormat.h"
#include "runtime/Xaf.h"

namespace {

GameConfiguration* makeGameConfiguration() { return new GameConfigurationFile; }
const GameConfigurationSeam::Filler gameConfigurationSeam(&makeGameConfiguration);

using Self = GameConfigurationFile;
using PlayerCodes = std::array<std::int32_t, GameConfiguration::PLAYERS>;

// The highest input code: the last mouse code.
constexpr std::int32_t MAX_INPUT_CODE = 455;
// The highest position in the country sort order.
constexpr std::int32_t MAX_COUNTRY = 240;
// The address family of an IPv4 socket address, as the record stores it.
constexpr std::uint16_t FAMILY_INET = 2;
constexpr std::size_t MASTER_SERVER_SIZE = 16;
constexpr std::size_t RESERVED_BLOCK_SIZE = 12;
// A stored direction further than this from unit length is no place on the globe.
constexpr float UNIT_LENGTH_TOLERANCE = 1.0e-3f;

// A 32-bit option and the range it must lie in wherever it is used as an index or a step. Outside
// the range it takes the nearest bound, or 0 where 0 means "none" (an unbound code, no country):
// a made-up binding or country would be a choice the user never made.
struct IntField {
  std::size_t offset;
  std::int32_t GameConfiguration::*field;
  std::int32_t min;
  std::int32_t max;
  bool bNoneOutside = false;
};

// Each row serves both directions: store writes the value as it stands, loadRecord passes it
// through inRange. A stored sound volume of 30 loads as 24 and a maxFps of 10 as 25, but a country
// of 300 as 0.
constexpr IntField INT_FIELDS[] = {
    {Self::DETAIL_OFFSET, &GameConfiguration::detail, 0, 1},
    {Self::MAX_FPS_OFFSET, &GameConfiguration::maxFps, 25, 125},
    {Self::AUDIO_QUALITY_OFFSET, &GameConfiguration::audioQuality, 0, 2},
    {Self::SOUND_VOLUME_OFFSET, &GameConfiguration::soundVolume, 0, 24},
    {Self::MUSIC_VOLUME_OFFSET, &GameConfiguration::musicVolume, 0, 24},
    {Self::SENSITIVITY_OFFSET, &GameConfiguration::sensitivity, 0, 4},
    {Self::DRAG_SENSITIVITY_OFFSET, &GameConfiguration::dragSensitivity, 0, 4},
    {Self::CONTROL_METHOD_OFFSET, &GameConfiguration::controlMethod, 0, 1},
    {Self::FIRING_MODE_OFFSET, &GameConfiguration::firingMode, 0, 3},
    {Self::CONNECTION_TYPE_OFFSET, &GameConfiguration::connectionType, 0, 3},
    {Self::MAX_PLAYERS_OFFSET, &GameConfiguration::maxPlayers, 2, 4},
    {Self::SEARCH_RANGE_OFFSET, &GameConfiguration::searchRange, 0, 2},
    {Self::COUNTRY_OFFSET, &GameConfiguration::country, 0, MAX_COUNTRY, true},
    {Self::JOYSTICK_DEAD_ZONE_OFFSET, &GameConfiguration::joystickDeadZone, 0, 24},
    {Self::KEY_CHAT_OFFSET, &GameConfiguration::keyChat, 0, MAX_INPUT_CODE, true},
    {Self::MOUSE_FIRE_BUTTON_OFFSET, &GameConfiguration::mouseFireButton, 0, 2},
    {Self::MOUSE_MISSILE_BUTTON_OFFSET, &GameConfiguration::mouseMissileButton, 0, 2},
};

// A pair of per-player values, player 1 first.
struct PlayerField {
  // Where player 1's value lies; the next player's follows four bytes on.
  std::size_t offset;
  PlayerCodes GameConfiguration::*field;
  std::int32_t max;
  bool bNoneOutside;
};

constexpr PlayerField PLAYER_FIELDS[] = {
    {Self::KEY_LEFT_OFFSET, &GameConfiguration::keyLeft, MAX_INPUT_CODE, true},
    {Self::KEY_RIGHT_OFFSET, &GameConfiguration::keyRight, MAX_INPUT_CODE, true},
    {Self::KEY_UP_OFFSET, &GameConfiguration::keyUp, MAX_INPUT_CODE, true},
    {Self::KEY_DOWN_OFFSET, &GameConfiguration::keyDown, MAX_INPUT_CODE, true},
    {Self::KEY_FIRE_OFFSET, &GameConfiguration::keyFire, MAX_INPUT_CODE, true},
    {Self::KEY_MISSILE_OFFSET, &GameConfiguration::keyMissile, MAX_INPUT_CODE, true},
    {Self::JOYSTICK_NUMBER_OFFSET, &GameConfiguration::joystickNumber, 3, false},
    {Self::JOYSTICK_FIRE_OFFSET, &GameConfiguration::joystickFire, MAX_INPUT_CODE, true},
    {Self::JOYSTICK_MISSILE_OFFSET, &GameConfiguration::joystickMissile, MAX_INPUT_CODE, true},
    {Self::JOYSTICK_MENU_OFFSET, &GameConfiguration::joystickMenu, MAX_INPUT_CODE, true},
};

// The one-byte switches; any value but 0 reads as 1.
struct FlagField {
  std::size_t offset;
  bool GameConfiguration::*field;
};

constexpr FlagField FLAG_FIELDS[] = {
    {Self::FULL_SCREEN_OFFSET, &GameConfiguration::bFullScreen},
    {Self::LETTERBOX_OFFSET, &GameConfiguration::bLetterbox},
    {Self::BILINEAR_FILTER_OFFSET, &GameConfiguration::bBilinearFilter},
    {Self::VSYNC_OFFSET, &GameConfiguration::bVSync},
    {Self::SHOW_FPS_OFFSET, &GameConfiguration::bShowFps},
    {Self::IN_GAME_MUSIC_OFFSET, &GameConfiguration::bInGameMusic},
    {Self::MUTE_AUDIO_OFFSET, &GameConfiguration::bMuteAudio},
    {Self::ALLOW_CHEATS_OFFSET, &GameConfiguration::bAllowCheats},
    {Self::IN_GAME_HELP_OFFSET, &GameConfiguration::bInGameHelp},
    {Self::NETWORK_SET_UP_OFFSET, &GameConfiguration::bNetworkSetUp},
    {Self::PROFILE_NAME_MISSING_OFFSET, &GameConfiguration::bProfileNameMissing},
};

// With bNoneOutside both sides fall to 0, so 456 and -1 each become an unbound key; without it the
// nearest bound is taken. The range of a field that uses the flag has to contain 0.
std::int32_t inRange(std::int32_t value, std::int32_t min, std::int32_t max, bool bNoneOutside) {
  if (value >= min && value <= max) return value;
  return bNoneOutside ? 0 : std::clamp(value, min, max);
}

template <std::size_t N>
void storeText(std::uint8_t* bytes, const FixedUTF8String<N>& text) {
  // All N bytes go, not only those up to a terminator, so what follows a shorter name in its
  // buffer survives a save and is covered by an entry's digest.
  std::memcpy(bytes, text.data(), N);
}

template <std::size_t N>
void loadText(FixedUTF8String<N>& text, const std::uint8_t* bytes) {
  std::memcpy(text.data(), bytes, N);
}

// The bit pattern is stored, so a value comes back exactly: 1.0f is 0x3F800000 and lies in the
// record as 00 00 80 3F. A NaN comes back too and is caught in loadRecord.
void storeFloat(std::uint8_t* bytes, float value) { writeUInt32LE(bytes, std::bit_cast<std::uint32_t>(value)); }
float loadFloat(const std::uint8_t* bytes) { return std::bit_cast<float>(readUInt32LE(bytes)); }

// An IPv4 socket address: family (little-endian), then port and address in network order, then
// eight zero bytes.
void storeSocketAddress(std::uint8_t* bytes, const NetAddress& address) {
  writeUInt16LE(bytes, FAMILY_INET);
  // Port 7000 is 0x1B58, stored as 1B and then 58, whatever the machine's own byte order.
  const std::uint16_t port = address.getPort();
  bytes[2] = static_cast<std::uint8_t>(port >> 8);
  bytes[3] = static_cast<std::uint8_t>(port);
  const std::uint32_t host = address.getAddress();
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(host >> (24 - 8 * i));
  std::memset(bytes + 8, 0, 8);
}

// Any family but IPv4 is no address this program can send to: the address is cleared.
NetAddress loadSocketAddress(const std::uint8_t* bytes) {
  if (readUInt16LE(bytes) != FAMILY_INET) return NetAddress();
  const auto port = static_cast<std::uint16_t>(bytes[2] << 8 | bytes[3]);
  std::uint32_t host = 0;
  for (int i = 0; i < 4; ++i) host = host << 8 | bytes[4 + i];
  return NetAddress(host, port);
}

FileManager& fileManager() {
  FileManager* files = coreServices().fileManager;
  // The core services must have their file manager before a configuration is made, since the
  // constructor loads at once.
  XAF_ASSERT(files != nullptr);
  return *files;
}

// Reads a packed file of the data folder, never from an archive.
bool loadFromDisk(const UString& folder, const UString& version, std::uint8_t* record) {
  FileManager& files = fileManager();
  // The flag belongs to the shared file manager, so its former value is put back whether or not
  // the load succeeds; otherwise later loads by other code would keep reading from the disk.
  const bool bWasReadingFromDisk = files.bReadFromDisk;
  files.bReadFromDisk = true;
  const bool bLoaded =
      files.loadPackedFile(folder, getConfigurationFileName(), version, record, GameConfiguration::STORED_SIZE);
  files.bReadFromDisk = bWasReadingFromDisk;
  return bLoaded;
}

Clock& engineClock() { return xaf ? xaf->getClock() : monotonicClock(); }

}  // namespace

GameConfigurationFile::GameConfigurationFile() : GameConfigurationFile(engineClock()) {}

// The clock is in place before setDefaults, which stamps the high scores with it; load comes last
// so that stored values win over defaults.
GameConfigurationFile::GameConfigurationFile(Clock& clock) : clock(clock) {
  setDefaults();
  if (isUpgradeAllowed()) attemptUpgrade();
  load();
}

// --- defaults ---

void GameConfigurationFile::setDefaults() {
  // A fresh base record has every field at its default and every text byte zero.
  static_cast<GameConfiguration&>(*this) = GameConfiguration();
  // Comes after the assignment, which would otherwise replace the table again. The assignment
  // covers the base class only, so clock stays.
  resetHighScores();
}

void GameConfigurationFile::resetHighScores() {
  const std::int64_t now = clock.utcSeconds();
  for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
    HIGHSCOREENTRY entry;
    // Entry 0 gets 100000 points at wave 10, entry 3 gets 70000 at wave 7. The falling order
    // matters, since addHighScore finds its place by it.
    entry.score = 100000 - 10000 * i;
    entry.wave = 10 - i;
    entry.time = now;
    highScores[i] = entry;
  }
}

// --- storage ---

void GameConfigurationFile::load() {
  const UString path = getConfigurationFilePath();
  // When there is no file neither branch runs: the defaults stay and the first save creates it. An
  // unreadable file may still hold the player's scores, so saving is blocked instead of replacing
  // it with defaults.
  if (reportUnreadableFile(path, u"configuration file", u"configuration")) {
    bSaveBlocked = true;
  } else if (pathExists(path)) {
    // The record is read into a separate buffer, so a failed load leaves the options at their
    // defaults. Once the damaged file is set aside, saving is free to make a new one.
    std::vector<std::uint8_t> record(STORED_SIZE);
    if (loadFromDisk(getUserDataPath(), FILE_VERSION, record.data()))
      loadRecord(record.data());
    else if (!setDamagedFileAside(path, u"configuration file", u"configuration"))
      bSaveBlocked = true;
  }
  // Zero stands for not drawn yet. The test comes after loading, so an id from the file is kept,
  // while a missing file, a damaged one and a stored zero all get a new one. It reaches the disk
  // with the next save.
  if (installationId == 0) drawInstallationId();
}

void GameConfigurationFile::drawInstallationId() {
  const std::uint32_t low = localRandom();
  const std::uint32_t high = localRandom();
  // Only the low 16 bits of high survive the shift: 0x1234 and 0x5678 give 0x12345678. Unsigned
  // arithmetic keeps the shift clear of signed overflow.
  installationId = static_cast<std::int32_t>(high << 16 | low);
}

void GameConfigurationFile::save() {
  if (bSaveBlocked) return;
  std::vector<std::uint8_t> record(STORED_SIZE);
  store(record.data());
  if (!fileManager().savePackedFile(getUserDataPath(), getConfigurationFileName(), FILE_VERSION, record.data(),
                                    STORED_SIZE))
    XAF_LOG(formatString(u"WARNING: The configuration could not be saved to %s.", getConfigurationFilePath()));
}

void GameConfigurationFile::store(std::uint8_t* bytes) const {
  // Bytes that no field below covers are thus written as zero and not left to chance.
  std::memset(bytes, 0, STORED_SIZE);
  storeText(bytes + GAME_NAME_OFFSET, gameName);
  storeText(bytes + GAME_VERSION_OFFSET, gameVersion);
  storeText(bytes + RESERVED_TEXT_OFFSET, reservedText);
  writeInt32LE(bytes + INSTALLATION_ID_OFFSET, installationId);
  bytes[COUNTRY_CODE_OFFSET] = static_cast<std::uint8_t>(countryCode[0]);
  bytes[COUNTRY_CODE_OFFSET + 1] = static_cast<std::uint8_t>(countryCode[1]);
  for (int i = 0; i < HIGHSCORE_COUNT; ++i)
    storeEntry(highScores[i], bytes + HIGHSCORES_OFFSET + i * HIGHSCOREENTRY::STORED_SIZE);
  // this->*f.field picks the member the row names, so a new option of this kind needs a row in the
  // table and no code here.
  for (const IntField& f : INT_FIELDS) writeInt32LE(bytes + f.offset, this->*f.field);
  for (const PlayerField& f : PLAYER_FIELDS)
    for (int player = 0; player < PLAYERS; ++player)
      writeInt32LE(bytes + f.offset + 4 * player, (this->*f.field)[player]);
  for (const FlagField& f : FLAG_FIELDS) bytes[f.offset] = this->*f.field ? 1 : 0;
  storeText(bytes + GAME_KEYWORD_OFFSET, gameKeyword);
  storeSocketAddress(bytes + MASTER_SERVER_OFFSET, masterServer);
  storeFloat(bytes + LOCATION_OFFSET, location.x);
  storeFloat(bytes + LOCATION_OFFSET + 4, location.y);
  storeFloat(bytes + LOCATION_OFFSET + 8, location.z);
}

void GameConfigurationFile::loadRecord(const std::uint8_t* bytes) {
  loadText(gameName, bytes + GAME_NAME_OFFSET);
  loadText(gameVersion, bytes + GAME_VERSION_OFFSET);
  loadText(reservedText, bytes + RESERVED_TEXT_OFFSET);
  installationId = readInt32LE(bytes + INSTALLATION_ID_OFFSET);
  countryCode = {static_cast<char>(bytes[COUNTRY_CODE_OFFSET]), static_cast<char>(bytes[COUNTRY_CODE_OFFSET + 1])};
  for (int i = 0; i < HIGHSCORE_COUNT; ++i)
    loadEntry(highScores[i], bytes + HIGHSCORES_OFFSET + i * HIGHSCOREENTRY::STORED_SIZE);
  // The offsets are those store uses. maxFps needs a second step: 63 lies within 25 to 125 and
  // then drops to 60, and as both bounds are multiples of 5 the rounding cannot leave the range.
  for (const IntField& f : INT_FIELDS)
    this->*f.field = inRange(readInt32LE(bytes + f.offset), f.min, f.max, f.bNoneOutside);
  // The frame-rate choices go in steps of 5.
  maxFps -= maxFps % 5;
  for (const PlayerField& f : PLAYER_FIELDS)
    for (int player = 0; player < PLAYERS; ++player)
      (this->*f.field)[player] = inRange(readInt32LE(bytes + f.offset + 4 * player), 0, f.max, f.bNoneOutside);
  for (const FlagField& f : FLAG_FIELDS) this->*f.field = bytes[f.offset] != 0;
  loadText(gameKeyword, bytes + GAME_KEYWORD_OFFSET);
  masterServer = loadSocketAddress(bytes + MASTER_SERVER_OFFSET);
  const Vector3f stored(loadFloat(bytes + LOCATION_OFFSET), loadFloat(bytes + LOCATION_OFFSET + 4),
                        loadFloat(bytes + LOCATION_OFFSET + 8));
  const bool bFinite = std::isfinite(stored.x) && std::isfinite(stored.y) && std::isfinite(stored.z);
  const float length = std::sqrt(stored.x * stored.x + stored.y * stored.y + stored.z * stored.z);
  // (0.6, 0, 0.8) has length 1 and is kept as stored, without being scaled; (0, 0, 0) has length 0
  // and becomes (0, 0, -1), the direction countryToLocation gives for "--".
  location = bFinite && std::fabs(length - 1.0f) <= UNIT_LENGTH_TOLERANCE ? stored : Vector3f(0.0f, 0.0f, -1.0f);
}

// Serves both the file and signEntry, so a change to this layout changes the digests of new
// entries as well as the file format.
void GameConfigurationFile::storeEntry(const HIGHSCOREENTRY& entry, std::uint8_t* bytes) {
  std::memcpy(bytes + ENTRY_DIGEST_OFFSET, entry.digest.data(), entry.digest.size());
  storeText(bytes + ENTRY_NAME_OFFSET, entry.name);
  writeInt32LE(bytes + ENTRY_SCORE_OFFSET, entry.score);
  writeInt32LE(bytes + ENTRY_WAVE_OFFSET, entry.wave);
  writeInt32LE(bytes + ENTRY_DIFFICULTY_OFFSET, entry.difficulty);
  // The padding is part of the signed bytes, so it is carried along instead of being zeroed.
  std::memcpy(bytes + ENTRY_PADDING_OFFSET, entry.padding.data(), entry.padding.size());
  writeInt64LE(bytes + ENTRY_TIME_OFFSET, entry.time);
}

void GameConfigurationFile::loadEntry(HIGHSCOREENTRY& entry, const std::uint8_t* bytes) {
  std::memcpy(entry.digest.data(), bytes + ENTRY_DIGEST_OFFSET, entry.digest.size());
  loadText(entry.name, bytes + ENTRY_NAME_OFFSET);
  entry.score = readInt32LE(bytes + ENTRY_SCORE_OFFSET);
  entry.wave = readInt32LE(bytes + ENTRY_WAVE_OFFSET);
  entry.difficulty = std::clamp(readInt32LE(bytes + ENTRY_DIFFICULTY_OFFSET), 0, 2);
  std::memcpy(entry.padding.data(), bytes + ENTRY_PADDING_OFFSET, entry.padding.size());
  entry.time = readInt64LE(bytes + ENTRY_TIME_OFFSET);
}

// --- the high-score table ---

std::int32_t GameConfigurationFile::addHighScore(std::int32_t score, std::int32_t wave, std::int32_t difficulty,
                                                 bool bSigned, const UString& name) {
  // Strictly lower, so a tie goes below the older entry: 70000 on the default table lands at index
  // 4, under the default 70000. This relies on the table being in falling order.
  const auto below = std::find_if(highScores.begin(), highScores.end(),
                                  [score](const HIGHSCOREENTRY& entry) { return entry.score < score; });
  if (below == highScores.end()) return -1;
  // The entries below move down whole, the last one dropping out; the new entry is written over
  // the one that stood at its place, whose name tail and padding it keeps.
  std::copy_backward(below, highScores.end() - 1, highScores.end());
  // When below is the last entry the copy moves nothing and that entry is simply replaced. Copying
  // elements leaves the iterator valid.
  HIGHSCOREENTRY& entry = *below;
  entry.digest.fill(0);
  entry.name.store(name);
  entry.score = score;
  entry.wave = wave;
  entry.difficulty = difficulty;
  entry.time = clock.utcSeconds();
  // Signing comes last because the digest covers the name, score, wave, difficulty and time set
  // above. An unsigned entry is marked by a first digest byte of 1 with zeros after it.
  if (bSigned)
    entry.digest = signEntry(entry);
  else
    entry.digest[0] = 1;
  // The index counts from 0. The table has changed in memory only, until save is called.
  return static_cast<std::int32_t>(below - highScores.begin());
}

std::array<std::uint8_t, 16> GameConfigurationFile::signEntry(const HIGHSCOREENTRY& entry) {
  // storeEntry has to fill every byte of this array, which starts uninitialised; a gap in the
  // layout would make the digest unpredictable.
  std::uint8_t bytes[HIGHSCOREENTRY::STORED_SIZE];
  storeEntry(entry, bytes);
  // The digest cannot cover itself, so its place counts as zeros, whatever entry.digest holds at
  // the time.
  std::memset(bytes + ENTRY_DIGEST_OFFSET, 0, entry.digest.size());
  return md5DigestPrefixed(getDigestConstant(), bytes, sizeof bytes);
}

// --- import from an older version ---

bool GameConfigurationFile::isUpgradeAllowed() const {
  if (fileManager().existsOnDisk(getConfigurationFilePath()))
    logMessage("GameConfiguration::isUpgradeAllowed", u"Upgrade disallowed: Found existing HST file.");
  return false;
}

void GameConfigurationFile::attemptUpgrade() {
  logMessage("GameConfiguration::attemptUpgrade", u"GameConfiguration: Attempting upgrade.");
  std::vector<std::uint8_t> oldRecord(STORED_SIZE);
  for (const char16_t* version : UPGRADE_VERSIONS) {
    const UString folder = getUserDataPath() + u"../" + version + u"/";
    logMessage("GameConfiguration::attemptUpgrade",
               formatString(u"GameConfiguration: Attempting upgrade from v.%s", UString(version)));
    if (loadFromDisk(folder, version, oldRecord.data())) {
      upgradeFrom381_384toCurrent(oldRecord.data());
      return;
    }
  }
}

void GameConfigurationFile::upgradeFrom381_384toCurrent(const std::uint8_t* oldRecord) {
  for (int i = 0; i < HIGHSCORE_COUNT; ++i) {
    loadEntry(highScores[i], oldRecord + HIGHSCORES_OFFSET + i * HIGHSCOREENTRY::STORED_SIZE);
    highScores[i].digest.fill(0);
  }
  logMessage("GameConfiguration::upgradeFrom381_384toCurrent", u"Upgrade successful.");
}
