/*
 * Draws the icon once and checks its size, its transparent corners, its left-right symmetry and
 * how much of it is painted.
 */
#include <gtest/gtest.h>

#include "runtime/ProgramIcon.h"

namespace {

TEST(ProgramIcon, AShipOverATransparentBackground) {
  const PixelImage icon = ProgramIcon::draw();
  ASSERT_EQ(ProgramIcon::SIZE, icon.getWidth());
  ASSERT_EQ(ProgramIcon::SIZE, icon.getHeight());
  const int last = ProgramIcon::SIZE - 1;
  // Alpha is the top byte of a pixel, so shifting by 24 leaves 0 for fully transparent and 0xFF
  // for fully opaque.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
    EXPECT_EQ(0u, icon.at(x, y) >> 24) << x << "," << y;
  // Opaque down the middle, from the nose to the flame, and symmetric.
  int opaque = 0;
  for (int y = 0; y < ProgramIcon::SIZE; ++y) {
    for (int x = 0; x < ProgramIcon::SIZE; ++x) {
      EXPECT_EQ(icon.at(x, y), icon.at(last - x, y)) << x << "," << y;
      if (icon.at(x, y) >> 24) ++opaque;
    }
  }
  EXPECT_EQ(0xFFu, icon.at(15, 20) >> 24);
  EXPECT_GT(opaque, ProgramIcon::SIZE * ProgramIcon::SIZE / 5);
}

}  // namespace
