#pragma once
// The engine's eighteen easing curves. A curve maps the parameter t to s(t), and a value moves
// from `from` to `to` as from + (to - from) * s(t). Every curve passes through s(0) = 0 and
// s(1) = 1 except the out-and-back ones (7, 8, 9), which return to 0, and type 0, which stays at
// `from`. Outside [0, 1] the formulas apply as written.
//
//   0 constant          6 ease in and out (sine)     10..13 linear with a surge of 0.25..1
//   1 linear            7 out and back (sine hump)   14..17 linear with a lull of 0.25..1
//   2 ease in (quad)    8 out and back (triangle)
//   3 ease out (quad)   9 out and back (parabola)
//   4 ease out (sine)
//   5 ease in (sine)
//
// Everything is computed in single precision with single-precision constants, so every machine
// evaluates a replicated animation identically.

#include <cstdint>

class InterpolationCurve {
 public:
  static constexpr std::int32_t COUNT = 18;
  static constexpr std::int32_t EASE_OUT = 3;  // the quadratic ease-out

  // True for the types 0 to 17.
  static bool isKnown(std::int32_t type) { return type >= 0 && type < COUNT; }
  // from + (to - from) * s(t) for a known type; `from` for type 0. Unknown types give `from`:
  // callers decide whether an unknown type is an error.
  static float apply(std::int32_t type, float from, float to, float t);
};
