/*
 * Runs a fresh MD5Context through update and finish for each digest, so no call affects another.
 */
#include "core/Md5.h"

#include <cstring>

#include "core/LittleEndian.h"

MD5Digest md5Digest(const void* bytes, std::size_t length) {
  MD5Context context;
  context.update(bytes, length);
  MD5Digest digest;
  context.finish(digest);
  return digest;
}

MD5Digest md5DigestPrefixed(std::uint32_t value, const void* bytes, std::size_t length) {
  std::uint8_t prefix[4];
  writeUInt32LE(prefix, value);
  MD5Context context;
  // Hashing in two pieces equals hashing them joined: value 1 acts as the bytes 1, 0, 0, 0 in
  // front of the input.
  context.update(prefix, sizeof prefix);
  context.update(bytes, length);
  MD5Digest digest;
  context.finish(digest);
  return digest;
}

bool md5Equal(const MD5Digest& a, const MD5Digest& b) { return std::memcmp(a.data(), b.data(), a.size()) == 0; }
