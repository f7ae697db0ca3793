/*
 * Scales a back buffer into a drawable with its aspect kept and converts positions both ways. fit
 * works out the shown area and the window-to-drawable ratios once; the two conversions then go
 * through drawable pixels, using the same fields in opposite order.
 */
#include "platform/ClientMapping.h"

#include <algorithm>
#include <cmath>

namespace platform {

ClientMapping ClientMapping::fit(int backBufferWidth, int backBufferHeight, int drawableWidth, int drawableHeight,
                                 int windowWidth, int windowHeight) {
  ClientMapping mapping;
  // Any empty size gives the identity mapping, so the divisors used below are positive.
  if (backBufferWidth <= 0 || backBufferHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0 || windowWidth <= 0 ||
      windowHeight <= 0)
    return mapping;
  mapping.identity = false;
  mapping.backBufferWidth = backBufferWidth;
  mapping.backBufferHeight = backBufferHeight;
  mapping.drawablePerWindowX = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
  mapping.drawablePerWindowY = static_cast<float>(drawableHeight) / static_cast<float>(windowHeight);
  // Compare the aspects in integers so that equal sizes give the whole drawable exactly.
  long long wide = static_cast<long long>(drawableWidth) * backBufferHeight;
  long long tall = static_cast<long long>(drawableHeight) * backBufferWidth;
  Area& area = mapping.area;
  if (wide == tall) {
    area = Area{0, 0, drawableWidth, drawableHeight};
  } else if (wide > tall) {  // the drawable is wider: bars left and right
    // An 800x600 buffer in a 1920x1080 drawable gives tall = 864000, width = 1440 and bars of 240.
    // The minimum of 1 matters for extreme shapes, where the quotient could be 0 and
    // windowToClient would divide by it.
    int width = std::max(1, static_cast<int>(tall / backBufferHeight));
    area = Area{(drawableWidth - width) / 2, 0, width, drawableHeight};
  } else {
    int height = std::max(1, static_cast<int>(wide / backBufferWidth));
    area = Area{0, (drawableHeight - height) / 2, drawableWidth, height};
  }
  return mapping;
}

void ClientMapping::windowToClient(float windowX, float windowY, int* clientX, int* clientY) const {
  if (identity) {
    *clientX = static_cast<int>(std::floor(windowX));
    *clientY = static_cast<int>(std::floor(windowY));
    return;
  }
  // The bar is removed in drawable pixels before scaling. Flooring instead of truncating keeps
  // -0.28 outside the buffer, at -1 rather than 0.
  float x = (windowX * drawablePerWindowX - static_cast<float>(area.x)) * static_cast<float>(backBufferWidth) /
            static_cast<float>(area.width);
  float y = (windowY * drawablePerWindowY - static_cast<float>(area.y)) * static_cast<float>(backBufferHeight) /
            static_cast<float>(area.height);
  *clientX = static_cast<int>(std::floor(x));
  *clientY = static_cast<int>(std::floor(y));
}

void ClientMapping::clientToWindow(float clientX, float clientY, int* windowX, int* windowY) const {
  if (identity) {
    *windowX = static_cast<int>(std::floor(clientX));
    *windowY = static_cast<int>(std::floor(clientY));
    return;
  }
  // Aiming at the pixel's centre helps the round trip. With the 1920x1080 example in a 960x540
  // window, client x 1 gives 121, which maps back to 1; its left edge would give 120, which maps
  // back to 0.
  float x = (static_cast<float>(area.x) +
             (clientX + 0.5f) * static_cast<float>(area.width) / static_cast<float>(backBufferWidth)) /
            drawablePerWindowX;
  float y = (static_cast<float>(area.y) +
             (clientY + 0.5f) * static_cast<float>(area.height) / static_cast<float>(backBufferHeight)) /
            drawablePerWindowY;
  *windowX = static_cast<int>(std::floor(x));
  *windowY = static_cast<int>(std::floor(y));
}

}  // namespace platform
