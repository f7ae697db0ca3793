#pragma once
// One-call MD5 digests and their comparison. The packed data files, the WAD writer and the save
// games check their contents with these.

#include <cstddef>
#include <cstdint>

#include "core/MD5Context.h"

// The MD5 digest of length bytes.
MD5Digest md5Digest(const void* bytes, std::size_t length);
// The MD5 digest of value's four bytes in little-endian order followed by length bytes.
MD5Digest md5DigestPrefixed(std::uint32_t value, const void* bytes, std::size_t length);
// True when all 16 bytes are equal.
bool md5Equal(const MD5Digest& a, const MD5Digest& b);
