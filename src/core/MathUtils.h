#pragma once
// Small numeric helpers shared by the engine, in single precision.

// 2π and π/2 as the nearest floats.
inline constexpr float FULL_TURN = 6.2831855f;
inline constexpr float QUARTER_TURN = 1.5707964f;

inline float lerpClamped(float a, float b, float t) {
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  return a + (b - a) * t;
}

// Where x lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float inverseLerpClamped(float a, float b, float x) {
  if (a == b) return 0.0f;
  float t = (x - a) / (b - a);
  if (t < 0.0f) return 0.0f;
  if (t > 1.0f) return 1.0f;
  return t;
}

// Maps x from [inA, inB] onto [outA, outB], clamped to the output range.
inline float remapClamped(float outA, float outB, float inA, float inB, float x) {
  return lerpClamped(outA, outB, inverseLerpClamped(inA, inB, x));
}

// Maps x from [inA, inB] onto [outA, outB] without clamping; outA when inA equals inB.
inline float remap(float outA, float outB, float inA, float inB, float x) {
  if (inA == inB) return outA;
  return outA + (outB - outA) * (x - inA) / (inB - inA);
}

// a + (b - a) t²: from a toward b, slow at first.
inline float lerpEaseIn(float a, float b, float t) { return a + (b - a) * t * t; }
