#pragma once
// A rectangle of texture coordinates: a texture's whole surface is (0, 0, 1, 1).

struct UVRect {
  float uMin = 0.0f;
  float vMin = 0.0f;
  float uMax = 1.0f;
  float vMax = 1.0f;

  constexpr bool operator==(const UVRect& other) const = default;
};
