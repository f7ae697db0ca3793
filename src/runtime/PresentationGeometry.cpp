/*
 * Computes mode, window, viewport and scale values from plain sizes. The functions are static and
 * keep no state, so each result depends on the arguments alone. fovAspect is height over width
 * throughout, the inverse of backBufferAspect. Pixel y grows downwards and screen y upwards, so
 * windowToScreen measures from the bottom edge.
 */
#include "runtime/PresentationGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t roundDownToEven(std::int32_t value) { return value & ~1; }

// value clamped to [0, 1]; an empty interval gives 0.
float unitFraction(float offset, float span) {
  if (span == 0.0f) return 0.0f;
  // Offset and span may both be negative, as for y in windowToScreen; the quotient is then still
  // positive.
  return std::clamp(offset / span, 0.0f, 1.0f);
}

}  // namespace

PresentationGeometry::Size PresentationGeometry::closestListedMode(std::span<const Size> ascendingModes,
                                                                   std::int32_t width, std::int32_t height) {
  Size best;
  for (const Size& mode : ascendingModes) {
    // Later matches overwrite earlier ones, so the ascending order of the list makes the largest
    // fitting mode win.
    if (mode.width <= width && mode.height <= height) best = mode;
  }
  // Width 0 means that no mode fitted.
  if (best.width == 0 && !ascendingModes.empty()) best = ascendingModes.front();
  return best;
}

std::int32_t PresentationGeometry::windowHeightFor(std::int32_t width, float fovAspect) {
  return static_cast<std::int32_t>(static_cast<float>(width) * fovAspect);
}

PresentationGeometry::Size PresentationGeometry::fitWindow(Size requested, std::int32_t availableWidth,
                                                           std::int32_t availableHeight) {
  Size size = requested;
  // The limited side takes the available length exactly; the other follows, truncated.
  if (size.width > availableWidth && size.width > 0) {
    // The product is formed in double because two large 32-bit lengths could overflow an integer.
    size.height = static_cast<std::int32_t>(static_cast<double>(size.height) * availableWidth / size.width);
    size.width = availableWidth;
  }
  // This tests the height already reduced above: 1600x960 in 1000x500 becomes 1000x600, then
  // 833x500, and the rounding below makes it 832x500.
  if (size.height > availableHeight && size.height > 0) {
    size.width = static_cast<std::int32_t>(static_cast<double>(size.width) * availableHeight / size.height);
    size.height = availableHeight;
  }
  size.width = std::max(roundDownToEven(size.width), MINIMUM_WINDOW.width);
  size.height = std::max(roundDownToEven(size.height), MINIMUM_WINDOW.height);
  return size;
}

PresentationGeometry::ViewportFit PresentationGeometry::fitViewport(Size backBuffer, float fovAspect,
                                                                    bool bAllowLetterbox) {
  const float width = static_cast<float>(backBuffer.width);
  const float height = static_cast<float>(backBuffer.height);
  ViewportFit fit;
  fit.backBufferAspect = width / height;
  // Inverting fovAspect gives width over height, so both sides of the difference are in the same
  // terms.
  fit.bCloseEnough = std::fabs(fit.backBufferAspect - 1.0f / fovAspect) < 0.2f;
  fit.viewport = Rect{0, 0, backBuffer.height, backBuffer.width};
  if (fit.bCloseEnough || !bAllowLetterbox) return fit;

  // With fovAspect 0.625, a 2560x1080 buffer is too wide: the viewport is 1728 wide, from 416 to
  // 2144. A 1000x1000 buffer is too tall: 625 rounds down to 624, from 188 to 812.
  if (fovAspect > height / width) {
    fit.bars = Bars::PILLARBOX;
    const std::int32_t viewportWidth = roundDownToEven(static_cast<std::int32_t>(height / fovAspect));
    fit.viewport.left = (backBuffer.width - viewportWidth) / 2;
    fit.viewport.right = fit.viewport.left + viewportWidth;
  } else {
    fit.bars = Bars::LETTERBOX;
    const std::int32_t viewportHeight = roundDownToEven(static_cast<std::int32_t>(fovAspect * width));
    fit.viewport.top = (backBuffer.height - viewportHeight) / 2;
    fit.viewport.bottom = fit.viewport.top + viewportHeight;
  }
  return fit;
}

Vector3f PresentationGeometry::displayScale(std::int32_t viewportWidth, std::int32_t viewportHeight,
                                            std::int32_t screenWidth, std::int32_t screenHeight) {
  const float ratio = static_cast<float>(viewportWidth) / static_cast<float>(screenWidth);
  Vector3f scale{static_cast<float>(screenWidth) / static_cast<float>(viewportWidth),
                 static_cast<float>(screenHeight) / static_cast<float>(viewportHeight), 1.0f};
  // Below 0.85 things are drawn at half size: a 400-pixel viewport for 800 units gives x = 2 * 0.5
  // = 1. From 1.5 upwards the scale is 1, so things grow with the viewport.
  if (ratio < 0.85f) {
    scale.z = 0.5f;
    scale.x *= 0.5f;
    scale.y *= 0.5f;
  } else if (ratio >= 1.5f) {
    scale = Vector3f{1.0f, 1.0f, 1.0f};
  }
  return scale;
}

Vector3f PresentationGeometry::windowToScreen(const Rect& viewport, std::int32_t screenWidth, std::int32_t screenHeight,
                                              float x, float y, float z) {
  const float left = static_cast<float>(viewport.left);
  const float right = static_cast<float>(viewport.right);
  const float top = static_cast<float>(viewport.top);
  const float bottom = static_cast<float>(viewport.bottom);
  // With top 0, bottom 480 and a screen height of 480, y = 120 gives -360 / -480 = 0.75, hence
  // 360.
  return Vector3f{static_cast<float>(screenWidth) * unitFraction(x - left, right - left),
                  static_cast<float>(screenHeight) * unitFraction(y - bottom, top - bottom), z};
}
