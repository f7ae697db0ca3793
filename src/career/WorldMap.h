#pragma once
// The world map with a pushpin: the skin "worldmap:0", an equirectangular picture of the Earth
// (left edge 180° west, right edge 180° east, top edge the north pole), drawn at one scale in x and
// y, and one child, the pin, placed on a location. A location is a unit direction; its longitude
// and latitude come from directionToLongLat.
//
// The pin is drawn with its own transform: it stands in the world, not in the map's frame, so it
// keeps its size whatever the map's scale.

#include <cstdint>

#include "core/Vector3f.h"
#include "render/Renderable.h"

class WorldMap : public Renderable {
 public:
  // The map at the position and scale, and the pin with skin pushpinSkin of the texture "pushpin"
  // (a missing skin or texture ends the program). The pin stands at the map's centre until
  // setLocation.
  WorldMap(const Vector3f& position, float scale, std::int32_t pushpinSkin);

  // The map, then the pin.
  void render() override;

  // Moves the pin onto the direction's longitude and latitude.
  void setLocation(const Vector3f& direction);
  // The direction under a world point: the point in the map's skin coordinates read as longitude
  // and latitude. The inverse of setLocation; points beyond the map's edges give directions past
  // ±180° or the poles, so a caller tests isPointInside first.
  Vector3f locationAt(const Vector3f& worldPoint);

  Renderable* pushpin;  // a child
};
