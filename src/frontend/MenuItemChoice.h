#pragma once
// An int bound to a variable somewhere else, stepped between a minimum and a maximum by two arrows
// at the ends of its frame and shown as a number in the middle. In a right-to-left language the
// left arrow raises the value. The arrows fade in with the highlight under a mouse and always
// show on touch; the arrow toward a reached bound is hidden, though a press there still clicks.
//
// The bound value may come from a saved file and lie outside the range: the item then shows and
// steps from the nearest bound, and writes nothing back until an arrow changes it.

#include <cstdint>

#include "frontend/MenuItem.h"

class MenuItemChoice : public MenuItem {
 public:
  // The 256-wide edit box with the caption on the reading order's start side.
  MenuItemChoice(float x, float y, float z, std::int32_t* value, std::int32_t minimum, std::int32_t maximum,
                 std::int32_t step, const UString& caption, const UString& hint);

  // The item's tick; then a press on the enabled item steps the value by each arrow within 50
  // units of the pointer, keeps it in range, and clicks whether or not an arrow was hit.
  void tick(double time, double dt) override;
  // The item, then the arrows that can still step.
  void render() override;
  // 0 the left arrow, 1 the right arrow: keyboard navigation stops on each and Enter steps.
  Vector3f getNavigationPoint(std::int32_t i) override;
  // The number.
  void renderValue(float x, float y, float z) override;

  // The bound value raised to the minimum, then lowered to the maximum: what the item shows.
  std::int32_t shownValue() const;

  std::int32_t* value;  // not owned
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t step;
};
