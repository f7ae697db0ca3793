#pragma once
// Reading and writing little-endian integers in byte arrays, as every binary format of the engine
// stores them. Nothing here checks bounds: callers check the length first.

#include <cstdint>

inline std::uint32_t readUInt32LE(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline std::int32_t readInt32LE(const std::uint8_t* bytes) { return static_cast<std::int32_t>(readUInt32LE(bytes)); }

inline void writeUInt32LE(std::uint8_t* bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
  bytes[2] = static_cast<std::uint8_t>(value >> 16);
  bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

inline void writeInt32LE(std::uint8_t* bytes, std::int32_t value) {
  writeUInt32LE(bytes, static_cast<std::uint32_t>(value));
}
