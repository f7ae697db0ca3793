/*
 * Builds the fixed-size score upload record from the game configuration and signs it with an MD5
 * digest. Filling zeroes the bytes, copies the identity and scores, and signs last, since the
 * digest covers everything else. The identity, digest and checking functions are static and work
 * on a caller's buffer, so other records can share them.
 */
#include "career/ScoreUploadData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "career/GameConfigurationFile.h"
#include "core/LittleEndian.h"
#include "core/Md5.h"
#include "runtime/GameConfiguration.h"

// Ten entries of 296 bytes from byte 104 end at 104 + 2960 = 3064.
static_assert(ScoreUploadData::HIGHSCORES_OFFSET + GameConfiguration::HIGHSCORE_COUNT * HIGHSCOREENTRY::STORED_SIZE ==
              ScoreUploadData::ZERO_TAIL_OFFSET);
static_assert(ScoreUploadData::ZERO_TAIL_OFFSET + 8 == ScoreUploadData::SIZE && ScoreUploadData::SIZE % 8 == 0);

void ScoreUploadData::fill(const GameConfiguration& configuration, std::uint32_t digestConstant) {
  bytes.fill(0);
  storeIdentity(configuration, bytes.data());
  for (int i = 0; i < GameConfiguration::HIGHSCORE_COUNT; ++i)
    GameConfigurationFile::storeEntry(configuration.highScores[static_cast<std::size_t>(i)],
                                      bytes.data() + HIGHSCORES_OFFSET + i * HIGHSCOREENTRY::STORED_SIZE);
  const MD5Digest digest = digestOf(bytes.data(), SIZE, digestConstant);
  // Written only after hashing; any later change to the bytes makes checks() fail.
  std::copy(digest.begin(), digest.end(), bytes.begin() + DIGEST_OFFSET);
}

void ScoreUploadData::storeIdentity(const GameConfiguration& configuration, std::uint8_t* record) {
  std::memcpy(record + GAME_NAME_OFFSET, configuration.gameName.data(), 32);
  std::memcpy(record + GAME_VERSION_OFFSET, configuration.gameVersion.data(), 16);
  std::memcpy(record + RESERVED_TEXT_OFFSET, configuration.reservedText.data(), 32);
  writeInt32LE(record + INSTALLATION_ID_OFFSET, configuration.installationId);
  record[COUNTRY_CODE_OFFSET] = static_cast<std::uint8_t>(configuration.countryCode[0]);
  record[COUNTRY_CODE_OFFSET + 1] = static_cast<std::uint8_t>(configuration.countryCode[1]);
  record[COUNTRY_CODE_OFFSET + 2] = 0;
  record[COUNTRY_CODE_OFFSET + 3] = 0;
}

MD5Digest ScoreUploadData::digestOf(const std::uint8_t* record, std::size_t size, std::uint32_t digestConstant) {
  std::vector<std::uint8_t> blanked(record, record + size);
  // A record cannot contain its own hash, so signing and checking both blank the digest field, in
  // a copy that leaves the caller's record unchanged. The minimum keeps records under 16 bytes in
  // bounds.
  std::fill_n(blanked.begin(), std::min<std::size_t>(16, size), 0);
  return md5DigestPrefixed(digestConstant, blanked.data(), blanked.size());
}

bool ScoreUploadData::checks(const std::uint8_t* record, std::size_t size, std::uint32_t digestConstant) {
  // Anything shorter has no complete digest to compare, and the comparison below would read past
  // its end.
  if (size < 16) return false;
  const MD5Digest digest = digestOf(record, size, digestConstant);
  return std::equal(digest.begin(), digest.end(), record);
}
