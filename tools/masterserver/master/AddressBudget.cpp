/*
 * Limits datagrams per source address with token buckets held in a hashed table.
 */
#include "master/AddressBudget.h"

#include <algorithm>

AddressBudget::AddressBudget(double perSecond, std::uint32_t buckets, std::uint32_t salt)
    : perSecond(perSecond), salt(salt) {
  std::uint32_t size = 1;
  while (size < buckets && size < (1u << 24)) size <<= 1;
  // With a power-of-two size, masking the hash gives a valid slot: 50000 buckets become 65536 and
  // the mask 65535.
  mask = size - 1;
  table.resize(size);
}

bool AddressBudget::take(std::uint32_t address, double now) {
  Bucket& bucket = table[slotOf(address)];
  if (!bucket.bUsed) {
    bucket.bUsed = true;
    bucket.tokens = perSecond;
  } else if (now > bucket.lastTime) {
    bucket.tokens = std::min(perSecond, bucket.tokens + (now - bucket.lastTime) * perSecond);
  }
  // Time never runs backwards here, so a clock that steps back cannot refill the same stretch
  // twice.
  bucket.lastTime = std::max(bucket.lastTime, now);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

std::uint32_t AddressBudget::slotOf(std::uint32_t address) const {
  // A 32-bit finaliser (murmur3's) over the salted address spreads neighbouring addresses apart.
  std::uint32_t h = address ^ salt;
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h & mask;
}
