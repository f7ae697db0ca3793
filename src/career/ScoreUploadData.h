#pragma once
// The record the high-score upload posts as "HSTfile": 3,072 bytes, little-endian, proven by an
// MD5 digest over the installation's digest constant and the record (its digest zero meanwhile).
//
//   0 digest (16)   16 gameName (32)   48 gameVersion (16)   64 reservedText (32)
//   96 installationId   100 countryCode (2) and 2 zero bytes   104 the ten high-score entries
//   (296 bytes each, digests included, as the ".hst" file stores them)   3064 8 zero bytes
//
// Bytes 16 to 104 are the identity header the career record opens with too. The copies are raw:
// text fields keep whatever follows their terminator.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/MD5Context.h"

class GameConfiguration;

class ScoreUploadData {
 public:
  static constexpr std::size_t SIZE = 3072;
  // --- byte offsets ---
  static constexpr std::size_t DIGEST_OFFSET = 0;
  static constexpr std::size_t GAME_NAME_OFFSET = 16;
  static constexpr std::size_t GAME_VERSION_OFFSET = 48;
  static constexpr std::size_t RESERVED_TEXT_OFFSET = 64;
  static constexpr std::size_t INSTALLATION_ID_OFFSET = 96;
  static constexpr std::size_t COUNTRY_CODE_OFFSET = 100;
  static constexpr std::size_t HIGHSCORES_OFFSET = 104;
  static constexpr std::size_t ZERO_TAIL_OFFSET = 3064;
  static constexpr std::size_t IDENTITY_END = HIGHSCORES_OFFSET;

  // Every byte zero.
  ScoreUploadData() = default;

  // Zeroes the record, copies the identity and the table of the configuration, then signs it.
  void fill(const GameConfiguration& configuration, std::uint32_t digestConstant);

  // --- shared with the career record ---
  // Writes bytes 16 to 104 of an upload record from the configuration.
  static void storeIdentity(const GameConfiguration& configuration, std::uint8_t* record);
  // The digest of a record of size bytes: MD5 of the constant (little-endian) and the record with
  // its first 16 bytes taken as zero.
  static MD5Digest digestOf(const std::uint8_t* record, std::size_t size, std::uint32_t digestConstant);
  // True when the record's first 16 bytes are its digest.
  static bool checks(const std::uint8_t* record, std::size_t size, std::uint32_t digestConstant);

  std::array<std::uint8_t, SIZE> bytes{};
};
