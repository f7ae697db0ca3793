/*
 * Pins down the 3304-byte configuration record byte by byte, and how it is loaded, corrected,
 * saved and changed. A test builds a GameConfigurationFile, takes its record with imageOf and
 * compares it with the payload that recordInFile unpacks from disk or with the record of a second
 * object. In the other direction, writeConfigurationFile packs an altered record, which the next
 * object built has to load. Building an object loads the file or takes the defaults, and writing
 * waits for save. Entry times come from the fake clock and a new installation id from the random
 * seed, so tests set both to known values before they compare records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "CareerTestSupport.h"
#include "career/GameConfigurationFile.h"
#include "core/FileManager.h"
#include "core/LittleEndian.h"
#include "core/LocalRandom.h"
#include "core/MD5Context.h"
#include "core/PackedFile.h"
#include "platform/Clock.h"
#include "runtime/Xaf.h"

using namespace careertest;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Record = std::array<std::uint8_t, GameConfiguration::STORED_SIZE>;

// Past 2038: the entry times are 64-bit.
constexpr std::int64_t NOW = 5000000000LL;
// Drawing an id moves the generator on, so a test that needs the same id from a second object sets
// this seed again first.
constexpr std::uint32_t SEED = 4242;

// The array is not cleared beforehand. Whole records are compared, so store has to write all 3304
// bytes, padding included.
Record imageOf(const GameConfigurationFile& configuration) {
  Record record;
  configuration.store(record.data());
  return record;
}

Bytes le32(std::int32_t value) {
  Bytes bytes(4);
  writeInt32LE(bytes.data(), value);
  return bytes;
}

// Player 1's value comes first, as in the stored key and joystick pairs.
Bytes le32Pair(std::int32_t player1, std::int32_t player2) {
  Bytes bytes = le32(player1);
  const Bytes second = le32(player2);
  bytes.insert(bytes.end(), second.begin(), second.end());
  return bytes;
}

// Stores the bit pattern and not a rounded number: -1.0f is 0xBF800000 and gives the bytes 00 00
// 80 BF.
Bytes leFloat(float value) { return le32(std::bit_cast<std::int32_t>(value)); }

// text followed by zeros up to width.
Bytes text(const std::string& value, std::size_t width) {
  Bytes bytes(value.begin(), value.end());
  // A value longer than width would be cut here without notice, so callers pass texts that fit.
  bytes.resize(width, 0);
  return bytes;
}

Bytes zeros(std::size_t width) { return Bytes(width, 0); }

// The stored image of default entry i at time NOW.
Bytes defaultEntry(int i) {
  // The digest takes 16 bytes and the name 256. Score, wave, difficulty and 4 bytes of padding
  // follow, which puts the 8-byte time at offset 288 and the end at 296. Entry 0 has score 100000
  // and wave 10, entry 9 has 10000 and 1.
  Bytes entry = zeros(272);  // digest and name
  for (const Bytes& part : {le32(100000 - 10000 * i), le32(10 - i), le32(0), zeros(4)})
    entry.insert(entry.end(), part.begin(), part.end());
  Bytes time(8);
  writeInt64LE(time.data(), NOW);
  entry.insert(entry.end(), time.begin(), time.end());
  return entry;
}

// The installation id a first start draws with the generator at SEED.
std::int32_t firstInstallationId() {
  // Two steps of a linear congruential generator modulo 2^32. The upper half of the second state
  // becomes the upper 16 bits of the id, the upper half of the first state the lower 16. From
  // 4242, s1 is 0x3643350D and s2 is 0xD69B739C, so the id is 0xD69B3643, a negative number once
  // signed.
  const std::uint32_t s1 = SEED * 214013u + 2531011u;
  const std::uint32_t s2 = s1 * 214013u + 2531011u;
  return static_cast<std::int32_t>((s2 & 0xffff0000u) | (s1 >> 16));
}

// The payload of the configuration file, checked and inflated as the loader does.
Bytes recordInFile() {
  PackedFile packed;
  const UString key = getConfigurationFileName() + GameConfigurationFile::FILE_VERSION;
  // The name hash covers the file name together with the version, as in writing. A file that
  // cannot be read gives no bytes, so the caller's comparison fails on the size. The payload is
  // copied out because packed ends with this function.
  if (!packed.read(FileManager::hashName(key), getConfigurationFilePath(), GameConfiguration::STORED_SIZE)) return {};
  const ByteBuffer& block = packed.getBlock();
  return Bytes(block.data(), block.data() + block.length());
}

// A smaller size stores only the front part of the record in an otherwise proper packed file. It
// must not exceed the record's own size, as that many bytes are read from it.
void writeConfigurationFile(const Record& record, int size = GameConfiguration::STORED_SIZE) {
  ASSERT_TRUE(coreServices().fileManager->savePackedFile(getUserDataPath(), getConfigurationFileName(),
                                                         GameConfigurationFile::FILE_VERSION, record.data(), size));
}

// The bytes of entry i of a stored record.
Bytes entryBytes(const Record& record, int i) {
  // The table starts at byte 88 with 296 bytes for each entry. Entry 9 ends at 88 + 2960 = 3048,
  // where detail begins, so i must stay within 0 to 9.
  const auto* entry = record.data() + 88 + 296 * i;
  return Bytes(entry, entry + 296);
}

class GameConfigurationFileTest : public CareerTest {
 protected:
  // CareerTest's constructor has already emptied the data folder, so the first configuration a
  // test builds finds no file and draws its id from SEED at time NOW.
  GameConfigurationFileTest() {
    clock.setUtcSeconds(NOW);
    localRandomSeed() = SEED;
  }

  // Configurations go on reading this clock after they are built: a score added or a table reset
  // later gets the time set last.
  FakeClock clock;
};

TEST_F(GameConfigurationFileTest, AFirstStartWritesAndReadsBackExactlyTheDefaultRecord) {
  // One stretch of the record with its expected bytes, padding included, so that no byte of the
  // record goes unchecked.
  struct Row {
    std::size_t offset;
    Bytes bytes;
  };
  Bytes highScores;
  for (int i = 0; i < 10; ++i) {
    const Bytes entry = defaultEntry(i);
    highScores.insert(highScores.end(), entry.begin(), entry.end());
  }
  const Row rows[] = {
      {0, text("QX7Pellavin", 32)},                              // gameName
      {32, text("3.85", 16)},                                    // gameVersion
      {48, zeros(32)},                                           // reservedText
      {80, le32(firstInstallationId())},                         // installationId
      {84, {0x2D, 0x2D}},                                        // countryCode "--"
      {86, zeros(2)},                                            // padding
      {88, highScores},                                          // the default table
      {3048, le32(1)},                                           // detail
      {3052, le32(100)},                                         // maxFps
      {3056, {1}},                                               // bFullScreen
      {3057, {1}},                                               // bLetterbox
      {3058, {1}},                                               // bBilinearFilter
      {3059, {0}},                                               // bVSync
      {3060, {0}},                                               // bShowFps
      {3061, zeros(3)},                                          // padding
      {3064, le32(1)},                                           // audioQuality
      {3068, le32(24)},                                          // soundVolume
      {3072, le32(15)},                                          // musicVolume
      {3076, {1}},                                               // bInGameMusic
      {3077, {0}},                                               // bMuteAudio
      {3078, zeros(2)},                                          // padding
      {3080, le32(2)},                                           // sensitivity
      {3084, le32(1)},                                           // dragSensitivity
      {3088, le32(1)},                                           // controlMethod
      {3092, le32(0)},                                           // firingMode
      {3096, {0}},                                               // bAllowCheats
      {3097, {1}},                                               // bInGameHelp
      {3098, zeros(32)},                                         // gameKeyword
      {3130, {0}},                                               // bNetworkSetUp
      {3131, zeros(1)},                                          // padding
      {3132, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // masterServer: IPv4, port 0, 0.0.0.0
      {3148, le32(2)},                                           // connectionType
      {3152, le32(4)},                                           // maxPlayers
      {3156, le32(2)},                                           // searchRange
      {3160, le32(0)},                                           // country
      {3164,
       [] {
         // The three floats form one row: x is 0, y is 0 and z is -1.
         Bytes v = leFloat(0.0f);
         for (float f : {0.0f, -1.0f}) {
           const Bytes b = leFloat(f);
           v.insert(v.end(), b.begin(), b.end());
         }
         return v;
       }()},                       // location (0, 0, -1)
      {3176, le32(5)},             // joystickDeadZone
      {3180, le32Pair(203, 30)},   // keyLeft
      {3188, le32Pair(205, 32)},   // keyRight
      {3196, le32Pair(200, 17)},   // keyUp
      {3204, le32Pair(208, 45)},   // keyDown
      {3212, le32Pair(57, 42)},    // keyFire
      {3220, le32Pair(28, 29)},    // keyMissile
      {3228, le32(20)},            // keyChat
      {3232, le32Pair(0, 1)},      // joystickNumber
      {3240, le32Pair(272, 320)},  // joystickFire
      {3248, le32Pair(273, 321)},  // joystickMissile
      {3256, le32Pair(279, 327)},  // joystickMenu
      {3264, le32(0)},             // mouseFireButton
      {3268, le32(1)},             // mouseMissileButton
      {3272, zeros(12)},           // reservedBlock
      {3284, {1}},                 // bProfileNameMissing
      {3285, zeros(19)},           // padding
  };
  Bytes expected;
  for (const Row& row : rows) {
    // The bytes gathered so far must end where the next row starts. The table begins at 88 and
    // adds 2960 bytes, for example, so the row for detail has to say 3048.
    ASSERT_EQ(expected.size(), row.offset) << "the rows cover the record without gaps";
    expected.insert(expected.end(), row.bytes.begin(), row.bytes.end());
  }
  ASSERT_EQ(3304u, expected.size());

  {
    GameConfigurationFile configuration(clock);
    const Record image = imageOf(configuration);
    // Compared row by row before the whole, so that a wrong field is reported with its offset.
    for (const Row& row : rows)
      EXPECT_EQ(row.bytes, Bytes(image.begin() + row.offset, image.begin() + row.offset + row.bytes.size()))
          << "at byte " << row.offset;
    EXPECT_FALSE(std::filesystem::exists(dataPath(getConfigurationFileName()))) << "nothing saved before asked";
    configuration.save();
  }
  EXPECT_EQ(expected, recordInFile());

  // Another seed makes a needless draw visible twice: the id in the record would differ and the
  // seed would no longer be 1.
  localRandomSeed() = 1;
  GameConfigurationFile reloaded(clock);
  const Record image = imageOf(reloaded);
  EXPECT_EQ(expected, Bytes(image.begin(), image.end()));
  EXPECT_EQ(1u, localRandomSeed()) << "a stored installation id is not drawn again";
}

TEST_F(GameConfigurationFileTest, EveryFieldRoundTripsThroughTheFile) {
  Record saved;
  {
    GameConfigurationFile c(clock);
    // The values set here differ from the defaults, so a field that was not saved would come back
    // as its default. They also lie within the accepted ranges, because loading corrects others
    // and the records would no longer match.
    c.reservedText = u"reserved";
    c.countryCode = {'P', 'L'};
    // 123456 beats the default best of 100000, so the entry lands at index 0, where it is read
    // back below.
    c.addHighScore(123456, 17, 2, true, u"Pilot");
    c.detail = 0;
    c.maxFps = 55;
    c.bFullScreen = c.bLetterbox = c.bBilinearFilter = c.bInGameMusic = c.bInGameHelp = false;
    c.bVSync = c.bShowFps = c.bMuteAudio = c.bAllowCheats = c.bNetworkSetUp = true;
    c.audioQuality = 2;
    c.soundVolume = 3;
    c.musicVolume = 4;
    c.sensitivity = 0;
    c.dragSensitivity = 4;
    c.controlMethod = 0;
    c.firingMode = 3;
    c.gameKeyword = u"friends";
    c.masterServer = NetAddress(0xC0A80102, 0x5A0E);  // 192.168.1.2:23054
    c.connectionType = 3;
    c.maxPlayers = 2;
    c.searchRange = 0;
    // 240 is the last country accepted; 241 would load as 0.
    c.country = 240;
    // Its length is 1, as 0.36 + 0.64 = 1. A location of another length is replaced by the default
    // when loaded.
    c.location = Vector3f(0.6f, 0.8f, 0.0f);
    c.joystickDeadZone = 24;
    c.keyLeft = {1, 2};
    c.keyRight = {3, 4};
    c.keyUp = {5, 6};
    c.keyDown = {7, 8};
    c.keyFire = {9, 10};
    c.keyMissile = {11, 12};
    // 455 is the highest key code accepted; 456 would load as unbound.
    c.keyChat = 455;
    c.joystickNumber = {3, 2};
    c.joystickFire = {256, 303};
    c.joystickMissile = {304, 351};
    c.joystickMenu = {352, 448};
    c.mouseFireButton = 2;
    c.mouseMissileButton = 0;
    c.bProfileNameMissing = false;
    saved = imageOf(c);
    c.save();
  }
  const Bytes file = recordInFile();
  ASSERT_EQ(3304u, file.size());
  EXPECT_EQ(0, std::memcmp(saved.data(), file.data(), file.size()));
  EXPECT_EQ((Bytes{2, 0, 0x5A, 0x0E, 192, 168, 1, 2}), Bytes(file.begin() + 3132, file.begin() + 3140))
      << "family little-endian, port and address in network order";
  EXPECT_EQ(55, readInt32LE(&file[3052]));

  GameConfigurationFile reloaded(clock);
  EXPECT_EQ(saved, imageOf(reloaded));
  EXPECT_EQ(u"friends", reloaded.gameKeyword.retrieve());
  EXPECT_EQ(NetAddress(0xC0A80102, 0x5A0E), reloaded.masterServer);
  EXPECT_EQ(u"Pilot", reloaded.highScores[0].name.retrieve());
  // NOW is above 2^32, so a time cut to 32 bits anywhere on the way would come back as 705032704.
  EXPECT_EQ(NOW, reloaded.highScores[0].time);
}

TEST_F(GameConfigurationFileTest, ACraftedFileLoadsWithEveryValueInItsRange) {
  const Record valid = imageOf(GameConfigurationFile(clock));
  using Read = std::function<double(const GameConfigurationFile&)>;
  // Each case alters one thing in a valid record and reads one value back. The value is returned
  // as a double so that numbers, flags and comparisons fit in one table.
  struct Case {
    const char* what;
    std::function<void(std::uint8_t*)> craft;
    Read read;
    double expected;
  };
  auto int32At = [](std::size_t offset, std::int32_t value) {
    // The values are captured by copy, since the returned function runs after int32At's parameters
    // are gone.
    return [=](std::uint8_t* r) { writeInt32LE(r + offset, value); };
  };
  auto locationOf = [](float x, float y, float z) {
    return [=](std::uint8_t* r) {
      writeUInt32LE(r + 3164, std::bit_cast<std::uint32_t>(x));
      writeUInt32LE(r + 3168, std::bit_cast<std::uint32_t>(y));
      writeUInt32LE(r + 3172, std::bit_cast<std::uint32_t>(z));
    };
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The default location has z at -1, so z alone tells whether the crafted location was kept or
  // replaced. The location with the NaN has z at 1, which shows that a bad x replaces the whole
  // vector.
  const Read locationZ = [](const GameConfigurationFile& c) { return c.location.z; };
  // Amounts and choices outside their range move to the nearer limit: maxFps 400 becomes 125 and 0
  // becomes 25. A code or country has no sensible neighbour and becomes 0 instead. A maxFps of 63,
  // within the limits but between steps, falls to 60.
  const Case cases[] = {
      {"detail above", int32At(3048, 7), [](auto& c) { return c.detail; }, 1},
      {"detail below", int32At(3048, -3), [](auto& c) { return c.detail; }, 0},
      {"maxFps above", int32At(3052, 400), [](auto& c) { return c.maxFps; }, 125},
      {"maxFps below", int32At(3052, 0), [](auto& c) { return c.maxFps; }, 25},
      {"maxFps between steps", int32At(3052, 63), [](auto& c) { return c.maxFps; }, 60},
      {"audioQuality", int32At(3064, 9), [](auto& c) { return c.audioQuality; }, 2},
      {"soundVolume", int32At(3068, 99), [](auto& c) { return c.soundVolume; }, 24},
      {"musicVolume", int32At(3072, -5), [](auto& c) { return c.musicVolume; }, 0},
      {"sensitivity", int32At(3080, 5), [](auto& c) { return c.sensitivity; }, 4},
      {"dragSensitivity", int32At(3084, -1), [](auto& c) { return c.dragSensitivity; }, 0},
      {"controlMethod", int32At(3088, 2), [](auto& c) { return c.controlMethod; }, 1},
      {"firingMode", int32At(3092, 4), [](auto& c) { return c.firingMode; }, 3},
      {"connectionType", int32At(3148, 7), [](auto& c) { return c.connectionType; }, 3},
      {"maxPlayers below", int32At(3152, 1), [](auto& c) { return c.maxPlayers; }, 2},
      {"maxPlayers above", int32At(3152, 9), [](auto& c) { return c.maxPlayers; }, 4},
      {"searchRange", int32At(3156, 3), [](auto& c) { return c.searchRange; }, 2},
      {"a country past the list is none", int32At(3160, 241), [](auto& c) { return c.country; }, 0},
      {"joystickDeadZone", int32At(3176, 30), [](auto& c) { return c.joystickDeadZone; }, 24},
      {"a key code past the mouse is unbound", int32At(3180, 456), [](auto& c) { return c.keyLeft[0]; }, 0},
      {"a negative chat key is unbound", int32At(3228, -1), [](auto& c) { return c.keyChat; }, 0},
      {"joystickNumber", int32At(3236, 4), [](auto& c) { return c.joystickNumber[1]; }, 3},
      {"a joystick button past the codes", int32At(3244, 1000), [](auto& c) { return c.joystickFire[1]; }, 0},
      {"mouseFireButton", int32At(3264, 3), [](auto& c) { return c.mouseFireButton; }, 2},
      {"mouseMissileButton", int32At(3268, -2), [](auto& c) { return c.mouseMissileButton; }, 0},
      {"a flag byte", [](std::uint8_t* r) { r[3059] = 7; }, [](auto& c) { return double(c.bVSync); }, 1},
      {"an entry's difficulty", int32At(88 + 296 * 3 + 280, 5), [](auto& c) { return c.highScores[3].difficulty; }, 2},
      {"a location that is not finite", locationOf(nan, 0.0f, 1.0f), locationZ, -1},
      {"a location of length 2", locationOf(0.0f, 0.0f, 2.0f), locationZ, -1},
      {"a unit location is kept", locationOf(0.0f, 0.6f, 0.8f), locationZ, 0.8f},
      {"a master server of another family is cleared",
       [](std::uint8_t* r) {
         // The family is little-endian at 3132 and the port big-endian at 3134, so 99 in byte 3135
         // means port 99. Port and address are filled in to show that they are cleared along with
         // the unknown family.
         r[3132] = 10;
         r[3135] = 99;
         r[3136] = 1;
       },
       [](auto& c) { return double(c.masterServer == NetAddress()); }, 1},
      {"an IPv4 master server is kept", [](std::uint8_t* r) { r[3135] = 99; },
       [](auto& c) { return c.masterServer.getPort(); }, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also removes a damaged copy, which would otherwise make the last check fail in the cases
    // that follow.
    removeCareerFiles();
    Record crafted = valid;
    c.craft(crafted.data());
    writeConfigurationFile(crafted);
    GameConfigurationFile loaded(clock);
    // Compared with float precision because the location is stored as floats; the whole numbers in
    // the table are exact in a float.
    EXPECT_FLOAT_EQ(c.expected, c.read(loaded));
    EXPECT_FALSE(std::filesystem::exists(dataPath(getConfigurationFileName() + u".damaged"))) << "it loaded";
  }
}

TEST_F(GameConfigurationFileTest, AFileOfAnotherSizeLeavesTheDefaultsAndIsKeptAsDamaged) {
  const Record defaults = imageOf(GameConfigurationFile(clock));
  Record other{};
  // The filler differs from the defaults, so any part taken over from this file would show in the
  // comparison.
  std::fill(other.begin(), other.end(), 0x11);
  // Packed in the proper way with 3300 bytes of payload, so the size is the only thing wrong with
  // it.
  writeConfigurationFile(other, GameConfiguration::STORED_SIZE - 4);
  // Read before the configuration is built, since loading moves the file to its damaged name. The
  // copy has to match it byte for byte.
  const testsupport::Bytes damaged = testsupport::readFile(dataPath(getConfigurationFileName()));
  // Building the defaults above drew an id and moved the generator on. Without this the second id
  // would differ and the records could not be equal.
  localRandomSeed() = SEED;
  {
    GameConfigurationFile configuration(clock);
    EXPECT_EQ(defaults, imageOf(configuration));
    EXPECT_EQ(damaged, testsupport::readFile(dataPath(getConfigurationFileName() + u".damaged")));
    configuration.save();
  }
  EXPECT_EQ(3304u, recordInFile().size()) << "the next save wrote a fresh file";
}

TEST_F(GameConfigurationFileTest, AnUnreadableFileIsLeftAloneAndNotSavedOver) {
  const std::filesystem::path file = dataPath(getConfigurationFileName());
  // A directory under the file's name exists but cannot be read as a file, which is a different
  // case from no file and from a damaged one.
  std::filesystem::create_directory(file);
  {
    GameConfigurationFile configuration(clock);
    // Has to leave the directory in place: a file that could not be read may still hold the
    // player's settings.
    configuration.save();
  }
  EXPECT_TRUE(std::filesystem::is_directory(file)) << "left where it is";
  EXPECT_FALSE(std::filesystem::exists(dataPath(getConfigurationFileName() + u".damaged")));
  // Searched for as part of a line, so text around the message does not matter. The path comes
  // from the function because it depends on the machine.
  bool bSaid = false;
  for (const std::string& line : logged())
    bSaid = bSaid || line.find("The configuration file " + toUtf8(getConfigurationFilePath()) +
                               " cannot be read; it is left as it is") != std::string::npos;
  EXPECT_TRUE(bSaid);
  std::filesystem::remove(file);
}

TEST_F(GameConfigurationFileTest, AStoredZeroInstallationIdIsDrawnAgain) {
  Record record = imageOf(GameConfigurationFile(clock));
  writeInt32LE(record.data() + 80, 0);
  writeConfigurationFile(record);
  // The record above already drew an id, so the generator goes back to SEED for the id expected
  // next. A stored 0 counts as no id.
  localRandomSeed() = SEED;
  EXPECT_EQ(firstInstallationId(), GameConfigurationFile(clock).installationId);
}

// A table whose entry i has padding bytes i + 1 and a byte i + 1 behind its name's terminator,
// so that moved entries show whether they carried them.
GameConfigurationFile& markEntries(GameConfigurationFile& c) {
  for (int i = 0; i < 10; ++i) {
    c.highScores[i].padding.fill(static_cast<std::uint8_t>(i + 1));
    // The names in the default table are empty, so byte 200 lies behind the terminator and reading
    // the name does not show the mark. It also stays behind a short new name such as "New".
    c.highScores[i].name.data()[200] = static_cast<char>(i + 1);
  }
  return c;
}

TEST_F(GameConfigurationFileTest, AddingAHighScore) {
  struct Case {
    const char* what;
    std::int32_t score;
    std::int32_t expectedIndex;
    std::vector<std::int32_t> expectedScores;
  };
  // An equal score goes behind the one already there, so 70000 lands at index 4 after entry 3. The
  // table stays at ten entries and the last one drops out. A score that only equals the tenth is
  // refused with -1.
  const Case cases[] = {
      {"equal to entry 3, above entry 4",
       70000,
       4,
       {100000, 90000, 80000, 70000, 70000, 60000, 50000, 40000, 30000, 20000}},
      {"best of all", 200000, 0, {200000, 100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000}},
      {"only beats the tenth", 15000, 9, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 15000}},
      {"equal to the tenth", 10000, -1, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10000}},
      {"below the tenth", 9999, -1, {100000, 90000, 80000, 70000, 60000, 50000, 40000, 30000, 20000, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set back in each pass, because the pass before moved the clock on by 60 seconds.
    clock.setUtcSeconds(NOW);
    GameConfigurationFile configuration(clock);
    const Record before = imageOf(markEntries(configuration));
    // The later time tells the new entry from the defaults, which keep NOW.
    clock.setUtcSeconds(NOW + 60);
    EXPECT_EQ(c.expectedIndex, configuration.addHighScore(c.score, 12, 1, false, u"New"));
    std::vector<std::int32_t> scores;
    for (const HIGHSCOREENTRY& entry : configuration.highScores) scores.push_back(entry.score);
    EXPECT_EQ(c.expectedScores, scores);

    const Record after = imageOf(configuration);
    if (c.expectedIndex < 0) {
      EXPECT_EQ(before, after) << "nothing changes";
      continue;
    }
    const int k = c.expectedIndex;
    for (int i = 0; i < k; ++i) EXPECT_EQ(entryBytes(before, i), entryBytes(after, i)) << "entry " << i << " stays";
    // With k at 4, the old entries 4 to 8 are now at 5 to 9 and the old entry 9 is gone.
    for (int i = k + 1; i < 10; ++i)
      EXPECT_EQ(entryBytes(before, i - 1), entryBytes(after, i)) << "entry " << i << " moved byte for byte";
    const HIGHSCOREENTRY& added = configuration.highScores[k];
    EXPECT_EQ(u"New", added.name.retrieve());
    EXPECT_EQ(12, added.wave);
    EXPECT_EQ(1, added.difficulty);
    EXPECT_EQ(NOW + 60, added.time);
    std::array<std::uint8_t, 4> overwrittenPadding;
    // The new entry is written into slot k over what was there, and the bytes it does not set
    // remain. At index 4 the padding is therefore still 5, the mark of the old entry 4.
    overwrittenPadding.fill(static_cast<std::uint8_t>(k + 1));
    EXPECT_EQ(overwrittenPadding, added.padding) << "the padding of the entry written over";
    EXPECT_EQ(k + 1, added.name.data()[200]) << "the bytes behind the name of the entry written over";
  }
}

TEST_F(GameConfigurationFileTest, SignedAndUnsignedDigests) {
  GameConfigurationFile configuration(clock);
  markEntries(configuration);
  ASSERT_EQ(0, configuration.addHighScore(150000, 30, 2, true, u"Signed"));
  // The score is below the signed one and above the defaults, so this entry goes to index 1 and
  // the signed entry stays at 0.
  ASSERT_EQ(1, configuration.addHighScore(140000, 25, 0, false, u"Unsigned"));

  // MD5 of the constant's four bytes, little-endian, and the entry with its digest zeroed.
  Bytes signedEntry = entryBytes(imageOf(configuration), 0);
  std::fill(signedEntry.begin(), signedEntry.begin() + 16, 0);
  Bytes input(4);
  writeUInt32LE(input.data(), Xaf::DEFAULT_DIGEST_CONSTANT);
  input.insert(input.end(), signedEntry.begin(), signedEntry.end());
  MD5Context md5;
  md5.update(input.data(), input.size());
  MD5Digest expected;
  md5.finish(expected);
  EXPECT_EQ(expected, configuration.highScores[0].digest);
  EXPECT_EQ(1, configuration.highScores[0].padding[0]) << "the digest covers the carried padding";

  // An unsigned entry gets no MD5 but a fixed mark, a first byte of 1 followed by zeros. That also
  // sets it apart from a default entry, whose digest is all zeros.
  std::array<std::uint8_t, 16> marker{};
  marker[0] = 1;
  EXPECT_EQ(marker, configuration.highScores[1].digest);
}

TEST_F(GameConfigurationFileTest, NamesAreCutToTheFieldAtAWholeCharacter) {
  struct Case {
    const char* what;
    UString name;
    UString stored;
  };
  // The 256-byte field keeps one byte for the terminator, which leaves 255 bytes of UTF-8. 128
  // two-byte letters would need 256 bytes, so 127 are kept and one byte stays unused rather than
  // holding half a letter.
  const Case cases[] = {
      {"300 Latin letters keep 255", UString(300, u'a'), UString(255, u'a')},
      {"two-byte letters keep 127 (254 bytes)", UString(200, u'\u00e9'), UString(127, u'\u00e9')},
      {"three-byte characters keep 85 (255 bytes)", UString(100, u'\u4e2d'), UString(85, u'\u4e2d')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameConfigurationFile configuration(clock);
    ASSERT_EQ(0, configuration.addHighScore(500000, 1, 0, true, c.name));
    EXPECT_EQ(c.stored, configuration.highScores[0].name.retrieve());
  }
}

TEST_F(GameConfigurationFileTest, UnbindingACodeClearsEveryBindingOfItAndNothingElse) {
  GameConfigurationFile configuration(clock);
  configuration.keyChat = 57;  // also player 1's fire key
  configuration.joystickMenu[1] = 57;
  // Copied after the two extra bindings are made, so it differs from the result only by what
  // unbindKey does.
  const GameConfigurationFile before = configuration;
  configuration.unbindKey(57);
  EXPECT_EQ(0, configuration.keyFire[0]);
  EXPECT_EQ(0, configuration.keyChat);
  EXPECT_EQ(0, configuration.joystickMenu[1]);
  GameConfigurationFile expected = before;
  expected.keyFire[0] = expected.keyChat = expected.joystickMenu[1] = 0;
  // Comparing whole records also catches a change in a field that has nothing to do with bindings.
  EXPECT_EQ(imageOf(expected), imageOf(configuration)) << "no other binding changed";

  // 1 is player 2's joystick and the missile mouse button, neither of them an input code.
  configuration.keyUp[1] = 1;
  // The joystick number and the mouse button hold 1 by default, so they would be set to 0 if
  // unbindKey went by value alone.
  configuration.unbindKey(1);
  EXPECT_EQ(0, configuration.keyUp[1]);
  EXPECT_EQ(1, configuration.joystickNumber[1]);
  EXPECT_EQ(1, configuration.mouseMissileButton);
}

TEST_F(GameConfigurationFileTest, TheImportGateIsClosedAndSaysWhyWhenTheFileExists) {
  GameConfigurationFile configuration(clock);
  // Refused in both states, but only an existing file is given as the reason. Without one, the
  // refusal leaves no line in the log.
  EXPECT_FALSE(configuration.isUpgradeAllowed());
  EXPECT_TRUE(logged().empty());
  configuration.save();
  EXPECT_FALSE(configuration.isUpgradeAllowed());
  // The whole log is compared, so save must not have written a line of its own either.
  EXPECT_EQ(
      (std::vector<std::string>{"GameConfiguration::isUpgradeAllowed(): Upgrade disallowed: Found existing HST file."}),
      logged());
}

TEST_F(GameConfigurationFileTest, ResettingTheScoresKeepsTheOptions) {
  GameConfigurationFile configuration(clock);
  configuration.addHighScore(999999, 40, 2, true, u"Top");
  configuration.soundVolume = 3;
  // Moved on so that the fresh table can be told from the one made at construction by its times.
  clock.setUtcSeconds(NOW + 5);
  configuration.resetHighScores();
  EXPECT_EQ(100000, configuration.highScores[0].score);
  EXPECT_EQ(u"", configuration.highScores[0].name.retrieve());
  EXPECT_EQ(MD5Digest{}, configuration.highScores[0].digest);
  // The last entry is checked as well as the first, which shows that the reset reaches the end of
  // the table.
  EXPECT_EQ(NOW + 5, configuration.highScores[9].time);
  EXPECT_EQ(3, configuration.soundVolume);
}

}  // namespace
