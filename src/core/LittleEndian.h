/*
 * Converts between integers or doubles and byte arrays by shifting, so the result depends neither
 * on the machine's byte order nor on the array's alignment. The signed, 64-bit and double forms
 * are built on the unsigned 32-bit and 64-bit ones.
 */
#pragma once
// Reading and writing little-endian integers in byte arrays, as every binary format of the engine
// stores them. Nothing here checks bounds: callers check the length first.

#include <bit>
#include <cstdint>

inline std::uint32_t readUInt32LE(const std::uint8_t* bytes) {
  // Each byte is widened before its shift, as a plain byte would become a signed int and 0x80 <<
  // 24 would not fit it. The bytes 78 56 34 12 give 0x12345678.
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

inline std::uint16_t readUInt16LE(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline void writeUInt16LE(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::uint64_t readUInt64LE(const std::uint8_t* bytes) {
  // The high half is widened first, because shifting a 32-bit value by 32 is undefined.
  return readUInt32LE(bytes) | static_cast<std::uint64_t>(readUInt32LE(bytes + 4)) << 32;
}

inline std::int64_t readInt64LE(const std::uint8_t* bytes) { return static_cast<std::int64_t>(readUInt64LE(bytes)); }

inline void writeUInt64LE(std::uint8_t* bytes, std::uint64_t value) {
  writeUInt32LE(bytes, static_cast<std::uint32_t>(value));
  writeUInt32LE(bytes + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void writeInt64LE(std::uint8_t* bytes, std::int64_t value) {
  writeUInt64LE(bytes, static_cast<std::uint64_t>(value));
}

// The bit pattern is carried over, not the numeric value: 0x3FF0000000000000 reads as 1.0.
inline double readDoubleLE(const std::uint8_t* bytes) { return std::bit_cast<double>(readUInt64LE(bytes)); }

inline void writeDoubleLE(std::uint8_t* bytes, double value) {
  writeUInt64LE(bytes, std::bit_cast<std::uint64_t>(value));
}
