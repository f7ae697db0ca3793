#pragma once
// A drawable that keyboard and joystick navigation can reach: it names the points, in pointer
// coordinates (x 0 to W from the left edge, y 0 to H from the bottom edge), at which a menu puts
// the pointer to select it. Menu items have one point, a choice item one per arrow, and a widget
// may have one. The menu never calls the item: it moves the pointer there and clicks.

#include <cstdint>

#include "core/Vector3f.h"
#include "render/Renderable.h"

class NavigableItem : public Renderable {
 public:
  // What getNavigationPoint gives past the last point.
  static constexpr Vector3f END_OF_POINTS{-1.0f, -1.0f, -1.0f};

  // The i-th navigation point (i from 0); END_OF_POINTS ends the list.
  virtual Vector3f getNavigationPoint(std::int32_t i) = 0;
};
