#pragma once
// The one record in which the game counts what players did: points, shots, hits, pickups, kills,
// lives, missions and time. The game controller keeps three (the wave, the planet, the whole
// game), and every profile keeps its career record. Game code adds to the counters directly; the
// controller and the profiles add whole records together with merge.
//
// Profiles and saved games store the record as its 96-byte image: the five counters up to
// wavesFlown, 4 zero bytes, playTime as a little-endian double, the fifteen counters from
// shotsFired, and 4 zero bytes at the tail.

#include <cstddef>
#include <cstdint>

class Packet;

class Stats {
 public:
  static constexpr std::size_t STORED_SIZE = 96;
  // A merge carries out of score, and halves the health and damage pair, above this.
  static constexpr std::int32_t CARRY_LIMIT = 1000000000;

  // Every counter 0, playTime 0.
  Stats() = default;

  // Every counter 0, playTime 0.
  void reset() { *this = Stats(); }
  // Adds other into this record: score carried into scoreBillions once, the health and damage
  // pair halved once when health grows too large, largestMultikill the larger of the two.
  // Additions wrap in 32 bits.
  void merge(const Stats& other);

  // --- the stored image ---
  // Writes the STORED_SIZE bytes of the image.
  void store(std::uint8_t* bytes) const;
  // Reads the image's STORED_SIZE bytes; the padding is ignored.
  void load(const std::uint8_t* bytes);
  // Writes or reads the image as raw bytes of the packet; a short packet is left malformed.
  void serialize(Packet& packet);

  bool operator==(const Stats& other) const = default;

  // --- fields, in the image's order ---
  std::int32_t score = 0;
  std::int32_t scoreBillions = 0;  // whole thousand millions carried out of score
  std::int32_t missionsFlown = 0;
  std::int32_t missionsCompleted = 0;
  std::int32_t wavesFlown = 0;
  double playTime = 0.0;  // seconds
  std::int32_t shotsFired = 0;
  std::int32_t shotsImpacted = 0;
  std::int32_t missilesUsed = 0;
  std::int32_t livesLost = 0;
  std::int32_t powerupsSpawned = 0;
  std::int32_t powerupsCollected = 0;
  std::int32_t foodSpawned = 0;
  std::int32_t foodCollected = 0;
  std::int32_t coinsSpawned = 0;
  std::int32_t coinsCollected = 0;
  std::int32_t enemiesSpawned = 0;
  std::int32_t enemiesKilled = 0;
  std::int32_t healthSpawned = 0;  // health given to enemies
  std::int32_t damageDone = 0;     // damage dealt to enemies, at most their remaining health
  std::int32_t largestMultikill = 0;

  // The 32-bit sum, wrapping as the stored counters always have.
  static std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
};
