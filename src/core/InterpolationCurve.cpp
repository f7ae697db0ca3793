/*
 * Evaluates an easing curve in two steps: shape() gives the curve's fraction for t, and apply()
 * scales it onto the span between the two values.
 */
#include "core/InterpolationCurve.h"

#include <cmath>

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = 1.57079632679490f;
constexpr float THREE_HALF_PI = 4.71238898038469f;
constexpr float TWO_PI = 6.28318530717959f;

// The amplitudes a / (2 pi) of the surge and lull curves, for a = 0.25, 0.5, 0.75 and 1.
constexpr float WAVE_FACTORS[4] = {0.0397887f, 0.0795775f, 0.1193662f, 0.1591549f};

float shape(std::int32_t type, float t) {
  switch (type) {
    case 1:
      return t;
    case 2:
      return t * t;
    case 3:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case 4:
      return std::sin(t * HALF_PI);
    case 5:
      // The sine starts at three quarters of a turn: -1 + 1 = 0 at t = 0, and 0 + 1 = 1 at t = 1.
      return std::sin(t * HALF_PI + THREE_HALF_PI) + 1.0f;
    case 6:
      return 0.5f * std::sin(t * PI + THREE_HALF_PI) + 0.5f;
    case 7:
      return std::sin(t * PI);
    case 8:
      return t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
    case 9:
      return 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    case 10:
    case 11:
    case 12:
    case 13:
      // The slope is 1 + a * cos(2 pi t), so type 10 runs at 1.25 at the ends and 0.75 in the
      // middle. The lulls below add half a turn, which flips the sign.
      return t + WAVE_FACTORS[type - 10] * std::sin(TWO_PI * t);
    case 14:
    case 15:
    case 16:
    case 17:
      return t + WAVE_FACTORS[type - 14] * std::sin(TWO_PI * t + PI);
    default:
      return 0.0f;
  }
}

}  // namespace

float InterpolationCurve::apply(std::int32_t type, float from, float to, float t) {
  if (type <= 0 || type >= COUNT) return from;
  return from + (to - from) * shape(type, t);
}
