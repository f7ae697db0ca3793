/*
 * A table of calls checks the remap helpers inside, outside and on empty ranges, where a division
 * by zero has to be avoided.
 */
#include <gtest/gtest.h>

#include "core/MathUtils.h"

namespace {

TEST(MathUtils, ClampedAndUnclampedRemaps) {
  struct Case {
    const char* what;
    float actual;
    float expected;
  };
  // The remaps take the output ends first, then the input ends, then the value: remap(0, 100, 1,
  // 3, 5) is (5 - 1) / (3 - 1) = 2, hence 200.
  const Case cases[] = {
      {"lerp inside", lerpClamped(2, 4, 0.25f), 2.5f},
      {"lerp below", lerpClamped(2, 4, -1), 2},
      {"lerp above", lerpClamped(2, 4, 3), 4},
      {"lerp downwards", lerpClamped(4, 2, 0.5f), 3},
      {"inverse inside", inverseLerpClamped(10, 20, 15), 0.5f},
      {"inverse below", inverseLerpClamped(10, 20, 0), 0},
      {"inverse above", inverseLerpClamped(10, 20, 30), 1},
      {"inverse of an empty range", inverseLerpClamped(5, 5, 7), 0},
      {"remapClamped", remapClamped(0, 100, 1, 3, 2), 50},
      {"remapClamped outside", remapClamped(0, 100, 1, 3, 9), 100},
      {"remap outside", remap(0, 100, 1, 3, 5), 200},
      {"remap of an empty range", remap(7, 100, 1, 1, 5), 7},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.expected, c.actual) << c.what;
}

}  // namespace
