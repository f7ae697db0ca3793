/*
 * Compares NetRandom's raw output and stored bytes with a standard Mersenne Twister, then checks
 * the bounded draws getI and getF. The raw tests use bare generators. The bounded ones draw
 * through a NetRole, because those draws consult the current role and need both of its execution
 * flags set first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/ErrorManager.h"
#include "net/NetRandom.h"
#include "net/NetRole.h"
#include "net/XafNetwork.h"
#include "support/FatalText.h"
#include "support/ScriptedNetRandom.h"

namespace {

using nettest::untemper;

TEST(NetRandom, MatchesTheReferenceGenerator) {
  // The published check value: the 10000th output for the default seed.
  NetRandom defaults;
  std::uint32_t output = 0;
  for (int i = 0; i < 10000; ++i) output = defaults.next();
  EXPECT_EQ(4123659995u, output);

  // 1500 draws run through two full blocks of 624 words into a third, so the block refill is
  // compared as well as the seeding.
  for (std::uint32_t seed : {0u, 1u, 5489u, 19650218u, 0xffffffffu}) {
    NetRandom ours;
    ours.seed(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 1500; ++i) ASSERT_EQ(reference(), ours.next()) << "seed " << seed << " draw " << i;
  }
}

TEST(NetRandom, UnseededStartsLikeTheDefaultSeed) {
  NetRandom never;
  EXPECT_EQ(NetRandom::UNSEEDED, never.index);
  NetRandom seeded;
  seeded.seed(5489);
  EXPECT_EQ(624u, seeded.index);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(seeded.next(), never.next());
}

TEST(NetRandom, StoresWordsThenIndexLittleEndian) {
  NetRandom random;
  random.seed(0x01020304);
  std::uint8_t bytes[NetRandom::STORED_SIZE];
  random.store(bytes);
  EXPECT_EQ((std::vector<std::uint8_t>{4, 3, 2, 1}), std::vector<std::uint8_t>(bytes, bytes + 4));
  // 624 words of 4 bytes end at offset 2496, and 624 is 0x0270, hence 0x70, 0x02.
  EXPECT_EQ((std::vector<std::uint8_t>{0x70, 0x02, 0, 0}), std::vector<std::uint8_t>(bytes + 2496, bytes + 2500))
      << "the index (624) follows the 624 words";
  // One draw moves the index off 624, so the round trip covers a partly used block.
  random.next();
  random.store(bytes);
  NetRandom copy;
  copy.restore(bytes);
  EXPECT_TRUE(copy == random);
  EXPECT_EQ(random.next(), copy.next());
}

class NetRandomDraws : public testing::Test {
 protected:
  NetRandomDraws() : network(clock), role(network, NetRole::GAME_LOCAL, true, u"QX7", 3.85, u"Host", 0.05) {
    role.netRandom.seed(7);
  }
  // Inside the body of an RPC that runs on server and clients.
  void inSharedBody(bool bShared = true) {
    role.bExecutesOnServer = bShared;
    role.bExecutesOnClient = bShared;
  }
  ManualNetClock clock;
  XafNetwork network;
  NetRole role;
};

TEST_F(NetRandomDraws, FollowTheDrawRules) {
  inSharedBody();
  NetRandom& random = role.netRandom;
  ASSERT_EQ(624u, random.index) << "freshly seeded";
  EXPECT_EQ(0u, random.getI(0));
  EXPECT_EQ(0.0f, random.getF(0.0f));
  EXPECT_EQ(624u, random.index) << "a bound of 0 draws nothing";
  EXPECT_EQ(0u, random.getI(1));
  EXPECT_EQ(1u, random.index) << "a bound of 1 still draws";

  // A copy predicts the next output without advancing the role's generator.
  NetRandom reference = random;
  EXPECT_EQ(reference.next() % 1000, random.getI(1000));
  for (int i = 0; i < 5000; ++i) {
    const float f = random.getF(10.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 10.0f);
  }
}

// Both machines must compute the same float, so the formula stays as it is, with its ends: the
// largest output wraps to 0, and outputs just below it round up to the bound itself.
TEST_F(NetRandomDraws, TheFloatDrawsEndsAreZeroAndTheBound) {
  inSharedBody();
  struct Case {
    std::uint32_t output;
    float expected;
  };
  // Floats just below 2^32 are 256 apart. The second output, 2^32 - 101, rounds up to 2^32 and
  // yields the bound, while 2^32 - 301 rounds to 2^32 - 256 and yields the float just under 10.
  const Case cases[] = {
      {0xffffffffu, 0.0f}, {0xffffffffu - 100, 10.0f}, {0xffffffffu - 300, std::nextafter(10.0f, 0.0f)}};
  for (const Case& c : cases) {
    NetRandom& random = role.netRandom;
    // With index 0 the next draw tempers words[0] without a refill, so the untempered word comes
    // out as exactly the wanted output.
    random.words[0] = untemper(c.output);
    random.index = 0;
    NetRandom peek = random;
    ASSERT_EQ(c.output, peek.next());
    EXPECT_EQ(c.expected, random.getF(10.0f)) << c.output;
  }
}

TEST_F(NetRandomDraws, AreFatalOutsideASharedBody) {
  const char* statement = "Statement: THEROLE->bExecutesOnServer && THEROLE->bExecutesOnClient";
  inSharedBody(false);
  EXPECT_THAT(fatalText([&] { role.netRandom.getI(5); }), testing::HasSubstr(statement));
  role.bExecutesOnServer = true;
  EXPECT_THAT(fatalText([&] { role.netRandom.getF(5.0f); }), testing::HasSubstr(statement));
  inSharedBody();
  {
    // The role's flags are still set here, but with no current role the check must fail all the
    // same. The inner block ends the scope, so the last draw finds the role again.
    NetRole::CurrentScope noRole(nullptr);
    EXPECT_THAT(fatalText([&] { role.netRandom.getI(5); }), testing::HasSubstr(statement));
  }
  EXPECT_EQ("no fatal error", fatalText([&] { role.netRandom.getI(5); }));
}

}  // namespace
