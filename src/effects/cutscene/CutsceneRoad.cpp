/*
 * Builds a road scene's path, starfield, ship and prop, then places the ship and the prop anew
 * each frame from the eased progress and the scene clock.
 */
#include "effects/cutscene/CutsceneRoad.h"

#include <cmath>

#include "effects/Starfield.h"
#include "player/GameObject.h"
#include "render/NamedResources.h"

CutsceneRoad::CutsceneRoad(std::span<const ControlPoint> points, const UString& propSkin) {
  for (const ControlPoint& p : points)
    path.addSegment(Vector3f(halfWidths(p.x), halfHeights(p.y), 0.0f), Vector3f(p.tangentX, p.tangentY, 0.0f));

  actorLayer->addChild(new Starfield(false));
  addShip();
  sign = new Renderable;
  sign->setSkin(findSkin(propSkin));
  actorLayer->addChild(sign);
}

CutsceneRoad::~CutsceneRoad() = default;

void CutsceneRoad::followPath(double total, double dt) {
  if (propSpin != 0.0f) {
    sign->setRoll(sign->rotation.z + propSpin * static_cast<float>(dt));
  } else {
    sign->setPosition(0.0f, BOB_HEIGHT * static_cast<float>(std::cos(total)), 0.0f);
  }

  // Ticked before the ship is placed, so that position and heading both come from this frame's
  // share. A share of 0.55 puts the ship at 55% of the path's length.
  progress.tick(total, dt);
  float heading = 0.0f;
  ship->setPosition(pointAt(progress.value, &heading));
  ship->heading = heading;
}

Vector3f CutsceneRoad::pointAt(float share, float* heading) const {
  Vector3f at;
  path.evaluate(at, share * path.totalLength, heading);
  return at;
}

void CutsceneRoad::skid(float pitch) {
  GameObject::playPositionalSound(findSound(u"skid"), across(1.0f), pitch, pitch);
}
