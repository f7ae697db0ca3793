#pragma once
// A rectangle in world units, in the order left, top, right, bottom. World y grows upwards, so
// top lies above bottom.

struct WorldRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  bool operator==(const WorldRect&) const = default;
};
