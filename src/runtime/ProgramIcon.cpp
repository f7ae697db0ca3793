/*
 * Draws the ship by testing each pixel against simple shapes, with later writes covering earlier
 * ones.
 */
#include "runtime/ProgramIcon.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint32_t HULL = 0xFFB8C4D6u;
constexpr std::uint32_t EDGE = 0xFF2A3A5Cu;
constexpr std::uint32_t COCKPIT = 0xFF3FA9F5u;
constexpr std::uint32_t FLAME = 0xFFFF9A1Fu;

}  // namespace

PixelImage ProgramIcon::draw() {
  PixelImage icon(SIZE, SIZE);
  // The centre, 15.5, lies between two columns, which makes the halves mirror each other.
  const double centre = (SIZE - 1) / 2.0;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const double dx = std::fabs(x - centre);
      // The hull: a wedge from the nose at the top to the wings at row 24.
      const double halfWidth = (y - 2) * 0.62;
      if (y >= 2 && y <= 24 && dx <= halfWidth) {
        icon.at(x, y) = dx >= halfWidth - 1.5 || y >= 23 ? EDGE : HULL;
        const double cy = y - 13.0;
        // Drawn after the hull so that the ellipse replaces its colour.
        if (dx * dx / 4.0 + cy * cy / 16.0 <= 1.0) icon.at(x, y) = COCKPIT;
      } else if (y > 24 && y <= 29 && dx <= 3.5 - (y - 25) * 0.7) {
        // The flame narrows from eight pixels in row 25 to two in row 29.
        icon.at(x, y) = FLAME;
      }
    }
  }
  return icon;
}
