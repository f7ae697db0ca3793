/*
 * Puts a pin on a flat world map and turns points on the map back into directions. Both ways rest
 * on the same linear relation between angles and skin coordinates centred on the map, so
 * setLocation and locationAt must change together.
 */
#include "career/WorldMap.h"

#include <numbers>

#include "core/TextFormat.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Skin.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

}  // namespace

WorldMap::WorldMap(const Vector3f& at, float mapScale, std::int32_t pushpinSkin) {
  // Clicks are read back through the inverse transform.
  bHasInvXform = true;
  setSkin(findSkin(u"worldmap:0"));
  setScale(mapScale, mapScale, 1.0f);
  setPosition(at);
  pushpin = new Renderable;
  pushpin->setSkin(findSkin(formatString(u"pushpin:%d", pushpinSkin)));
  pushpin->setPosition(at);
  addChild(pushpin);
}

void WorldMap::render() {
  if (bHidden) return;
  Renderable::render();
  XafBase::render();
}

void WorldMap::setLocation(const Vector3f& direction) {
  float longitude = 0.0f, latitude = 0.0f;
  directionToLongLat(direction.x, direction.y, direction.z, longitude, latitude);
  const float w = pSkin->width, h = pSkin->height;
  // Longitude -PI lands on -w/2 and 0 on the centre; with w = 512, PI/2 gives -256 + 512 * 0.75 =
  // 128.
  const float x = -w / 2.0f + w * (longitude + PI) / (2.0f * PI);
  const float y = -h / 2.0f + h * (latitude + PI / 2.0f) / PI;
  // The map's x scale serves both axes: the map is never stretched.
  const float s = scale.x;
  // Computed from the map's present position and scale, so call this again after changing either.
  pushpin->setPosition(position.x + x * s, position.y + y * s, position.z);
}

Vector3f WorldMap::locationAt(const Vector3f& worldPoint) {
  const Vector3f local = world2local(worldPoint);
  const float longitude = PI * local.x / (pSkin->width / 2.0f);
  const float latitude = (PI / 2.0f) * local.y / (pSkin->height / 2.0f);
  return longLatToDirection(longitude, latitude);
}
