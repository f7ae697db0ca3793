/*
 * Holds a player's profile and converts it to and from a fixed-size byte image, and keeps the
 * profile's saved games in separate files. store and load use the same little-endian offsets, and
 * load also narrows flags, options and difficulty to valid values. A saved game file is a digest
 * followed by the packet's bytes; saveSavegamePacket writes it and loadSavegamePacket returns a
 * packet only when the digest matches. The profile id set by reset is part of those file names, so
 * it ties the files to the profile.
 */
#include "career/ProfileData.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "career/DataFileNames.h"
#include "core/CoreServices.h"
#include "core/ErrorManager.h"
#include "core/FileManager.h"
#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "core/LocalRandom.h"
#include "core/Logger.h"
#include "core/Md5.h"
#include "core/TextFormat.h"
#include "core/TextUtils.h"
#include "net/NetRole.h"
#include "platform/AtomicFile.h"
#include "runtime/Xaf.h"

// These checks tie the offsets to the sizes of the fields between them. Adding a medal or an
// unlockable, for instance, stops the build until the stored layout is changed to match.
static_assert(ProfileData::LAST_POWER_LEVEL_OFFSET + 4 == ProfileData::STORED_SIZE);
static_assert(Stats::STORED_SIZE == ProfileManager::STATS_SIZE);
static_assert(ProfileData::CAREER_STATS_OFFSET + Stats::STORED_SIZE == ProfileData::MEDAL_COUNTS_OFFSET);
static_assert(ProfileData::MEDAL_COUNTS_OFFSET + 4 * MEDAL_COUNT == ProfileData::UNLOCKED_OFFSET);
static_assert(ProfileData::UNLOCKABLE_OPTIONS_OFFSET + 4 * UNLOCKABLE_COUNT == ProfileData::DIFFICULTY_OFFSET);

namespace {

std::int32_t asFlag(std::int32_t value) { return value != 0 ? 1 : 0; }

}  // namespace

ProfileData::ProfileData() { reset(); }

void ProfileData::reset() {
  std::memset(name.data(), 0, name.size());
  careerStats.reset();
  std::fill(std::begin(medalCounts), std::end(medalCounts), 0);
  std::fill(std::begin(bUnlocked), std::end(bUnlocked), 0);
  std::fill(std::begin(unlockableOptions), std::end(unlockableOptions), 0);
  difficulty = 0;
  std::fill(std::begin(bHasSavegame), std::end(bHasSavegame), 0);
  savedLives = 0;
  lastPowerLevel = 0;
  // The low half comes from the first draw, the high half from the second.
  const std::uint32_t low = localRandom();
  // The two draws are separate statements because C++ does not fix the order in which the operands
  // of | are evaluated. Draws of 0x1234 and then 0xABCD give the id 0xABCD1234.
  const std::uint32_t high = localRandom();
  profileId = low | high << 16;
}

// --- the stored image ---

void ProfileData::store(std::uint8_t* bytes) const {
  // Clearing the whole image first gives any byte that no field covers a fixed value of 0. The
  // caller must provide STORED_SIZE bytes.
  std::memset(bytes, 0, STORED_SIZE);
  std::memcpy(bytes + NAME_OFFSET, name.data(), name.size());
  writeUInt32LE(bytes + PROFILE_ID_OFFSET, profileId);
  careerStats.store(bytes + CAREER_STATS_OFFSET);
  for (int i = 0; i < MEDAL_COUNT; ++i) writeInt32LE(bytes + MEDAL_COUNTS_OFFSET + 4 * i, medalCounts[i]);
  for (int i = 0; i < UNLOCKABLE_COUNT; ++i) {
    bytes[UNLOCKED_OFFSET + i] = bUnlocked[i];
    writeInt32LE(bytes + UNLOCKABLE_OPTIONS_OFFSET + 4 * i, unlockableOptions[i]);
  }
  writeInt32LE(bytes + DIFFICULTY_OFFSET, difficulty);
  for (int i = 0; i < SAVEGAME_KIND_COUNT; ++i) bytes[HAS_SAVEGAME_OFFSET + i] = bHasSavegame[i];
  writeInt32LE(bytes + SAVED_LIVES_OFFSET, savedLives);
  writeInt32LE(bytes + LAST_POWER_LEVEL_OFFSET, lastPowerLevel);
}

// Reads up to STORED_SIZE bytes without a length to check against, so the caller must supply a
// whole image. The name, id, medal counts, saved lives and last power level are taken as stored.
void ProfileData::load(const std::uint8_t* bytes) {
  std::memcpy(name.data(), bytes + NAME_OFFSET, name.size());
  profileId = readUInt32LE(bytes + PROFILE_ID_OFFSET);
  careerStats.load(bytes + CAREER_STATS_OFFSET);
  for (int i = 0; i < MEDAL_COUNT; ++i) medalCounts[i] = readInt32LE(bytes + MEDAL_COUNTS_OFFSET + 4 * i);
  // Flags and options switch features and index tables: keep them to what the game can mean.
  for (int i = 0; i < UNLOCKABLE_COUNT; ++i) {
    bUnlocked[i] = static_cast<std::uint8_t>(asFlag(bytes[UNLOCKED_OFFSET + i]));
    // Any nonzero option becomes 1, so a stored 7 loads as 1.
    unlockableOptions[i] = asFlag(readInt32LE(bytes + UNLOCKABLE_OPTIONS_OFFSET + 4 * i));
  }
  // Out-of-range values move to the nearest end: -3 becomes 0, and anything above MAX_DIFFICULTY
  // becomes MAX_DIFFICULTY.
  difficulty = std::clamp(readInt32LE(bytes + DIFFICULTY_OFFSET), 0, MAX_DIFFICULTY);
  for (int i = 0; i < SAVEGAME_KIND_COUNT; ++i)
    bHasSavegame[i] = static_cast<std::uint8_t>(asFlag(bytes[HAS_SAVEGAME_OFFSET + i]));
  savedLives = readInt32LE(bytes + SAVED_LIVES_OFFSET);
  lastPowerLevel = readInt32LE(bytes + LAST_POWER_LEVEL_OFFSET);
}

// --- unlockables ---

bool ProfileData::isUnlockableActive(std::int32_t unlockable) const {
  XAF_ASSERT(unlockable >= 0 && unlockable < UNLOCKABLE_COUNT);
  NetRole* role = THEROLE;
  // Options count only in a local game; with no role, or a role of another game type, the answer
  // is false even if the option is on.
  return role && role->gameType == NetRole::GAME_LOCAL && unlockableOptions[unlockable] != 0;
}

// --- save games ---

UString ProfileData::getSavegameFile(std::int32_t kind) const {
  // The id is written as eight hexadecimal digits padded with zeros, so id 0x2a gives a name
  // ending in ".W0000002a". Any kind but the two handled here is fatal.
  if (kind == SAVEGAME_WAVE) return getProfileFilePath() + formatString(u".W%08x", profileId);
  if (kind == SAVEGAME_PLANET) return getProfileFilePath() + formatString(u".P%08x", profileId);
  XAF_FATAL(u"Should not be here.");
}

void ProfileData::saveSavegamePacket(std::int32_t kind, const Packet& packet) {
  const UString path = getSavegameFile(kind);
  // A packet still being written holds data only up to its cursor; otherwise its full size counts.
  const std::int32_t length = packet.isWriting() ? packet.getOffset() : packet.getSize();
  // The digest covers the constant followed by the payload. loadSavegamePacket must compute it the
  // same way, or every existing file would be discarded as corrupted.
  const MD5Digest digest = md5DigestPrefixed(getDigestConstant(), packet.getData(), static_cast<std::size_t>(length));
  // The previous save game stays whole until the new one is complete on the disk.
  platform::AtomicFile file(toUtf8(path));
  file.write(digest.data(), digest.size());
  if (length > 0) file.write(packet.getData(), static_cast<std::size_t>(length));
  if (!file.commit()) {
    XAF_LOG(formatString(u"Could not write the saved game '%s'; the previous one is kept.", path));
    return;
  }
  // Set only after a successful commit, so after a failure the flag still describes the previous
  // file. It changes only this object; store puts it into the profile image.
  bHasSavegame[kind] = 1;
}

std::unique_ptr<Packet> ProfileData::loadSavegamePacket(std::int32_t kind) const {
  // Building the path first also checks the kind: an unknown one is fatal here, before it can
  // index bHasSavegame.
  const UString path = getSavegameFile(kind);
  if (!bHasSavegame[kind]) return nullptr;
  FileManager* files = coreServices().fileManager;
  XAF_ASSERT(files != nullptr);
  if (!files->existsOnDisk(path)) return nullptr;
  XAF_LOG(u"Found saved game. Loading...");

  // Read straight from the disk, never from an archive; a file that went away since the test
  // above is a save game that did not load, not a fatal error.
  FileStream file(path, FileStream::MODE_READ);
  std::vector<std::uint8_t> bytes;
  bool bRead = file.isOpen();
  if (bRead) {
    bytes.resize(static_cast<std::size_t>(file.getSize()));
    // An empty file counts as read and is then refused by the size test below.
    bRead = bytes.empty() || file.read(bytes.data(), file.getSize()) == file.getSize();
  }
  if (!bRead) {
    XAF_LOG(u"Saved game could not be read. Not loaded.");
    return nullptr;
  }
  // This must come before the payload size is computed, because the unsigned subtraction would
  // wrap for a shorter file. A file of exactly the digest's size passes on as an empty payload.
  if (bytes.size() < SAVEGAME_DIGEST_SIZE) {
    XAF_LOG(u"Invalid saved game. Discarding.");
    return nullptr;
  }

  MD5Digest stored;
  std::memcpy(stored.data(), bytes.data(), stored.size());
  const auto payloadSize = static_cast<std::int32_t>(bytes.size() - SAVEGAME_DIGEST_SIZE);
  auto packet = std::make_unique<Packet>(PACKET_FILTER_1, payloadSize);
  if (payloadSize > 0) std::memcpy(packet->getData(), bytes.data() + SAVEGAME_DIGEST_SIZE, payloadSize);
  packet->setReceived(payloadSize);
  // The digest is computed over the packet's own copy, so the bytes checked are the ones returned.
  // A mismatch drops the packet but leaves the file and bHasSavegame as they were.
  if (!md5Equal(md5DigestPrefixed(getDigestConstant(), packet->getData(), payloadSize), stored)) {
    XAF_LOG(u"Corrupted saved game. Discarding.");
    return nullptr;
  }
  XAF_LOG(u"Done.");
  return packet;
}
