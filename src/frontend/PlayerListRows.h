#pragma once
// The rows of the players screen as keyboard and joystick navigation sees them: one navigation
// point per profile, at the start of its row, so that the arrows can reach every name and Enter
// clicks it. It draws nothing; the players screen draws the names.

#include <cstdint>

#include "frontend/NavigableItem.h"

class PlayerListRows : public NavigableItem {
 public:
  // Row i spans y from ROW_TOP - ROW_HEIGHT × (i + 1) (excluded) to ROW_TOP - ROW_HEIGHT × i
  // (included), and x from ROW_LEFT (included) to -ROW_LEFT (excluded).
  static constexpr float ROW_TOP = 150.0f;
  static constexpr float ROW_HEIGHT = 30.0f;
  static constexpr float ROW_LEFT = -150.0f;

  // The centre line of row i.
  static float rowCentreY(std::int32_t i) { return ROW_TOP - ROW_HEIGHT * (static_cast<float>(i) + 0.5f); }
  // The row under a world point, or -1 for none of the count rows.
  static std::int32_t rowAt(float x, float y, std::int32_t count);

  // Row i's start for i below the profile count, in pointer coordinates of the enclosing context.
  Vector3f getNavigationPoint(std::int32_t i) override;
};
