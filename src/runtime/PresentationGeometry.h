#pragma once
// The arithmetic of the presentation: which listed mode a full-screen request gets, how large a
// window's back buffer may be, where the game viewport lies in the back buffer (with pillarbox or
// letterbox bars when the aspects differ), how large things drawn in screen units appear, and how
// window pixels map back into screen units. The graphics service logs and stores the results.

#include <cstdint>
#include <span>

#include "core/Rect.h"
#include "core/Vector3f.h"

class PresentationGeometry {
 public:
  struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Size&) const = default;
  };

  // How the viewport sits in the back buffer.
  enum class Bars { NONE, PILLARBOX, LETTERBOX };

  struct ViewportFit {
    float backBufferAspect = 0.0f;  // width / height
    bool bCloseEnough = false;      // the back buffer's aspect is within 0.2 of the logical screen's
    Bars bars = Bars::NONE;
    Rect viewport;
  };

  // The smallest window the geometry hands out, for work areas too small for their margins.
  static constexpr Size MINIMUM_WINDOW{160, 96};

  // Full screen: the last mode of the ascending list that fits within the request in both
  // dimensions, or the first (smallest) mode when none fits; (0, 0) for an empty list.
  static Size closestListedMode(std::span<const Size> ascendingModes, std::int32_t width, std::int32_t height);
  // Windowed: the client height a window of the width gets (the logical screen's aspect).
  static std::int32_t windowHeightFor(std::int32_t width, float fovAspect);
  // Windowed: the size scaled down, aspect kept, until it fits the available space, then rounded
  // down to even numbers; never below MINIMUM_WINDOW.
  static Size fitWindow(Size requested, std::int32_t availableWidth, std::int32_t availableHeight);
  // The game viewport in a back buffer of the size. When the aspects differ by 0.2 or more and bars
  // are allowed, the viewport keeps the logical screen's aspect (fovAspect = height / width) and
  // is centred; otherwise it is the whole back buffer.
  static ViewportFit fitViewport(Size backBuffer, float fovAspect, bool bAllowLetterbox);
  // The display scale of a viewport for the logical screen's size: x and y scale screen units so
  // that things keep their size in pixels, z (the "s" term) is the size factor itself.
  static Vector3f displayScale(std::int32_t viewportWidth, std::int32_t viewportHeight, std::int32_t screenWidth,
                               std::int32_t screenHeight);
  // A point in window pixels in screen units: from the viewport's left edge rightwards and from its
  // bottom edge upwards, clamped to the viewport; z passes through.
  static Vector3f windowToScreen(const Rect& viewport, std::int32_t screenWidth, std::int32_t screenHeight, float x,
                                 float y, float z);
};
