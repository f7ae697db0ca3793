/*
 * Pins the exact output and seed of the shared generator, whose state the tests set through the
 * reference that localRandomSeed() returns.
 */
#include <gtest/gtest.h>

#include "core/LocalRandom.h"

namespace {

TEST(LocalRandom, FollowsTheLinearCongruentialSequence) {
  // From seed 1: 2745024 -> 41; then 3357800067 -> 51235 (the full upper half, not 15 bits).
  localRandomSeed() = 1;
  // 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
  EXPECT_EQ(41u, localRandom());
  EXPECT_EQ(2745024u, localRandomSeed());
  EXPECT_EQ(51235u, localRandom());
  EXPECT_EQ(3357800067u, localRandomSeed());
  EXPECT_EQ(6334u, localRandom());
}

TEST(LocalRandom, WrapsAndStaysInSixteenBits) {
  localRandomSeed() = 0xFFFFFFFFu;
  // 0xFFFFFFFF * 214013 + 2531011 = 2531011 - 214013 (mod 2^32) = 2316998 -> 35.
  EXPECT_EQ(35u, localRandom());
  for (int i = 0; i < 1000; ++i) EXPECT_LE(localRandom(), 65535u);
}

}  // namespace
