/*
 * Builds the map for one leg and flies the ship along it, with a single eased marker value as the
 * source of the motion. The constructor places the marker at the leg's start, adds the trail,
 * stops, ship and labels, and starts the state timer. Each frame fly passes the marker to the
 * trail and turns it into the ship's point, heading and thrust. onStateChange arms the next state
 * each time, so the timer alone decides when the marker runs and when the scene ends.
 */
#include "effects/cutscene/CutsceneStarMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/ErrorManager.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"
#include "render/TextLabel.h"

namespace {

// The music of each leg, from planet 1 to 2 onward: the legs whose planet scene takes place back in
// the Solar System play "musicYolk".
constexpr const char16_t* LEG_MUSIC[] = {
    u"musicTheme", u"musicYolk",  u"musicTheme", u"musicTheme", u"musicYolk",
    u"musicTheme", u"musicTheme", u"musicYolk",  u"musicTheme", u"musicTheme",
};
// One entry per leg, since forStack indexes the array by leg; a new leg without music stops the
// build.
static_assert(std::size(LEG_MUSIC) == CutsceneStarMap::LAST_LEG - CutsceneStarMap::FIRST_LEG + 1);

// Stack types 3 to 12 open with the map of the leg from planet type - 2.
constexpr std::int32_t TYPE_OF_FIRST_LEG = 3;

const CutsceneScript starMapScript(u"CutsceneStarMap", {
                                                           CutsceneScript::everyFrame<&CutsceneStarMap::fly>(u"fly"),
                                                       });

}  // namespace

// Type 5, for example, gives leg 5 - 3 + 1 = 3 and the music at index 2. The type must be 3 to 12,
// as the music is looked up before the constructor checks n.
ContextCutscene* CutsceneStarMap::forStack(std::int32_t stackType) {
  const std::int32_t n = stackType - TYPE_OF_FIRST_LEG + FIRST_LEG;
  return new CutsceneStarMap(n, findSoundStream(LEG_MUSIC[n - FIRST_LEG]));
}

CutsceneStarMap::CutsceneStarMap(std::int32_t n, SoundStream* legMusic) : planet(n) {
  XAF_ASSERT(n >= FIRST_LEG && n <= LAST_LEG);
  music = legMusic;
  script = &starMapScript;

  // Both values are distances along the route, so the marker follows its curve rather than a
  // straight line between the stops.
  marker.set(routeStops[n]);
  marker.setTarget(routeStops[n + 1], 0.0f);

  trail = new CutsceneRouteTrail;
  actorLayer->addChild(trail);

  Skin* markerSkin = findSkin(u"mapMarker:0");
  for (std::int32_t k = 1; k < PLANETS; ++k) {
    auto* stop = new Renderable;
    stop->setSkin(markerSkin);
    stop->color = MARKER_COLOUR;
    stop->setPosition(pointOf(route, routeStops[k]));
    actorLayer->addChild(stop);
  }

  ship = new CutsceneSpaceship;
  ship->setScale(SHIP_SCALE, SHIP_SCALE, 1.0f);
  actorLayer->addChild(ship);
  speaker = ship;

  FontQuad* font = findFont(u"fontSmallOutline");
  for (std::int32_t k = 1; k < PLANETS; ++k) {
    // With n = 3 this labels planets 1, 2, 3 and the last one; the other entries of labels stay
    // null.
    if (k > n && k != PLANETS - 1) continue;
    const Vector3f stop = pointOf(route, routeStops[k]);
    // Whole units for the text: a stop at y 37.6 puts its label at 47.
    const Vector3f at(std::trunc(stop.x), std::trunc(stop.y) + LABEL_RISE, 0.0f);
    auto* label = new TextLabel(at, textOf(PLANETNAME0 + k), font, LABEL_COLOUR);
    label->flags = LABEL_ALIGNMENT;
    label->bShadow = false;
    addChild(label);
    labels[k] = label;
  }

  setState(STATE_FLYING, WAIT_SECONDS);
}

CutsceneStarMap::~CutsceneStarMap() = default;

void CutsceneStarMap::fly(double total, double dt) {
  // Ticked only in this state, the marker rests at planet n for the first 4 s, while the lines
  // below still place the trail and ship.
  if (state == STATE_FLYING) marker.tick(total, dt);
  trail->update(route, marker.value);

  Vector3f at;
  float heading = 0.0f;
  route.evaluate(at, marker.value, &heading);
  ship->setPosition(at);
  ship->heading = heading;
  ship->thrust.set(thrustAt(std::clamp(marker.progress, 0.0f, 1.0f)));
}

// Runs as a state begins, and setState names the next one with its delay: 4 + 10 = 14 s, then 14 +
// 2 = 16 s.
void CutsceneStarMap::onStateChange() {
  switch (state) {
    case STATE_FLYING:
      setState(STATE_COVERING, SHOW_SECONDS);
      break;
    case STATE_COVERING:
      fadeOut();
      setState(STATE_ENDED, COVER_SECONDS);
      break;
    case STATE_ENDED:
      bFinished = true;
      break;
    default:
      break;
  }
}

float CutsceneStarMap::thrustAt(float p) { return InterpolatedValue::interpolate(9, LEAST_THRUST, 1.0f, p); }

TextLabel* CutsceneStarMap::getLabel(std::int32_t k) const { return k >= 0 && k < PLANETS ? labels[k] : nullptr; }
