#pragma once
// How window (client) pixels relate to the logical screen: the screen's size in screen units and
// the viewport rectangle in window pixels that shows it. Screen y runs upwards from the viewport's
// bottom edge. The graphics service owns the real values; the input service asks for them.

#include <cstdint>

#include "core/MathUtils.h"
#include "core/Vector3f.h"

struct PointerMapping {
  std::int32_t screenWidth = 800;
  std::int32_t screenHeight = 480;
  // The viewport in window pixels; y grows downwards, so bottom is below top.
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t bottom = 480;
  std::int32_t right = 800;

  // A window pixel in screen units, clamped to the screen; z passes through. A viewport of zero
  // extent gives 0.
  Vector3f windowToScreen(float x, float y, float z) const {
    return {
        static_cast<float>(screenWidth) * inverseLerpClamped(static_cast<float>(left), static_cast<float>(right), x),
        static_cast<float>(screenHeight) * inverseLerpClamped(static_cast<float>(bottom), static_cast<float>(top), y),
        z};
  }
  Vector3f windowToScreen(const Vector3f& point) const { return windowToScreen(point.x, point.y, point.z); }
  // A point in screen units as window pixels inside the viewport (not truncated); z passes through.
  Vector3f screenToWindow(float x, float y, float z) const {
    return {lerpClamped(static_cast<float>(left), static_cast<float>(right), unitOf(x, screenWidth)),
            lerpClamped(static_cast<float>(bottom), static_cast<float>(top), unitOf(y, screenHeight)), z};
  }

 private:
  static float unitOf(float value, std::int32_t extent) {
    return extent > 0 ? value / static_cast<float>(extent) : 0.0f;
  }
};
