/*
 * Checks a slot for function pointers that is picked at compile time by a tag type and, in the
 * keyed form, at run time by a string as well. The two namespace-scope fillers run during static
 * initialization, so the tests find the values in place without any setup.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Seam.h"

namespace {

int one() { return 1; }
int two() { return 2; }

using SingleSeam = Seam<struct SingleSeamTestTag, int (*)()>;
const SingleSeam::Filler singleFiller(&one);

struct Pair {
  int (*first)() = nullptr;
  int (*second)() = nullptr;
};
using KeyedSeam = Seam<struct KeyedSeamTestTag, Pair, std::string>;
const KeyedSeam::Filler keyedFiller("filled", {&one, &two});

TEST(Seam, AFillerFillsItBeforeMainAndFillGivesBackWhatFilledIt) {
  ASSERT_EQ(&one, SingleSeam::get());
  EXPECT_EQ(&one, SingleSeam::fill(&two));
  EXPECT_EQ(&two, SingleSeam::get());
  // Puts the first function back, because the seam outlives the test and a repeated run in one
  // process expects it.
  EXPECT_EQ(&two, SingleSeam::fill(&one));
  EXPECT_EQ(&one, SingleSeam::get());
}

TEST(Seam, AKeyedSeamKeepsOneValuePerKeyAndGivesTheEmptyValueForAKeyNothingFills) {
  EXPECT_EQ(&one, KeyedSeam::get("filled").first);
  EXPECT_EQ(&two, KeyedSeam::get("filled").second);
  const Pair missing = KeyedSeam::get("missing");
  EXPECT_EQ(nullptr, missing.first);
  EXPECT_EQ(nullptr, missing.second);

  const Pair before = KeyedSeam::fill("other", {&two, nullptr});
  EXPECT_EQ(nullptr, before.first);
  EXPECT_EQ(&two, KeyedSeam::get("other").first);
  EXPECT_EQ(&one, KeyedSeam::get("filled").first) << "another key is left as it was";
  EXPECT_EQ(&two, KeyedSeam::fill("other", {}).first);
  EXPECT_EQ(nullptr, KeyedSeam::get("other").first);
}

}  // namespace
