/*
 * Sends the ship backwards along the galaxy route, then draws the straight line between the
 * route's two ends. The constructor prepares that line as jumpPath and creates the ship, trail and
 * arrow; the script's actions then move them. hurlShip runs every frame and decides the ship's
 * heading, size and place, and markShip relies on the place it has reached.
 */
#include "effects/cutscene/CutsceneLostInSpace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/SpeechBubble.h"
#include "effects/cutscene/CutsceneRouteTrail.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/InterpolatedValue.h"
#include "render/NamedResources.h"
#include "render/TextLabel.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SHIP_SCALE = 0.75f;
constexpr float LEAST_SIZE = 0.25f;  // of the hurled ship, at both ends of its flight; 1 half way
constexpr float SHIP_SPIN = 4.0f;    // radians per second
constexpr float LABEL_SHIFT = 15.0f;
// Far longer than the scene's 26.5 s, so the labels stay to the end.
constexpr double LABEL_SECONDS = 999.0;
constexpr double JUMP_START = 15.0;
// Added to JUMP_START this gives 20 s, which the script writes out as the end of drawJump and the
// time of labelJump.
constexpr double JUMP_SECONDS = 5.0;
const Vector3f DISTANCE_AT(10.0f, -10.0f, 0.0f);
constexpr UColor DISTANCE_COLOUR{0xffffff00u};
constexpr double DISTANCE_FADE_IN = 0.5;

const CutsceneScript lostScript(u"CutsceneLostInSpace",
                                {
                                    CutsceneScript::everyFrame<&CutsceneLostInSpace::hurlShip>(u"hurlShip"),
                                    CutsceneScript::say(5.0, CUTSCENEINTRO5X2, 3.0),
                                    CutsceneScript::call<&CutsceneLostInSpace::markShip>(14.0, u"markShip"),
                                    CutsceneScript::during<&CutsceneLostInSpace::drawJump>(JUMP_START, 20.0,
                                                                                           u"drawJump"),
                                    CutsceneScript::call<&CutsceneLostInSpace::labelJump>(20.0, u"labelJump"),
                                    CutsceneScript::say(20.5, CUTSCENEINTRO5X5, 2.0),
                                    CutsceneScript::fadeOut(24.5),
                                    CutsceneScript::end(26.5),
                                });

}  // namespace

CutsceneLostInSpace::CutsceneLostInSpace() {
  music = findSoundStream(u"musicTheme");
  script = &lostScript;

  // The straight way home, from the route's start to its end.
  const Vector3f start = pointOf(route, 0.0f);
  const Vector3f end = pointOf(route, route.totalLength);
  const float g = std::atan2(end.y - start.y, end.x - start.x);
  // Both ends use this same tangent, which points along the line between them and so keeps the
  // path straight.
  const Vector3f tangent(JUMP_TANGENT * std::cos(g), JUMP_TANGENT * std::sin(g), 0.0f);
  jumpPath.addSegment(start, tangent);
  jumpPath.addSegment(end, tangent);

  ship = new CutsceneSpaceship;
  ship->heading = PI;
  ship->setPosition(halfWidths(0.5f), 70.0f, 0.0f);
  ship->thrust.set(CutsceneSpaceship::IDLE_THRUST);
  ship->setScale(SHIP_SCALE, SHIP_SCALE, 1.0f);
  actorLayer->addChild(ship);
  speaker = ship;

  trail = new CutsceneRouteTrail;
  trail->update(jumpPath, 0.0f);
  actorLayer->addChild(trail);

  arrow = new Renderable;
  arrow->setSkin(findSkin(u"ladder:1"));
  // Parked two half-heights from the centre, out of view, until drawJump puts it on the path.
  arrow->setPosition(0.0f, halfHeights(2.0f), 0.0f);
  actorLayer->addChild(arrow);

  addLabel(end - Vector3f(LABEL_SHIFT, 0.0f, 0.0f), CUTSCENEINTRO5X1, LABEL_SECONDS);
}

void CutsceneLostInSpace::hurlShip(double total, double) {
  // Clamped because the action runs for the whole scene: the ship waits at one end before the
  // flight and stays at the other after it.
  const float p = std::clamp(static_cast<float>((total - HURL_START) / HURL_SECONDS), 0.0f, 1.0f);
  const float v = InterpolatedValue::interpolate(6, 0.0f, 1.0f, p);
  ship->heading = static_cast<float>(SHIP_SPIN * total);
  // A quarter of the way, v = 0.25, gives 0.75 × 0.707 + 0.25, about 0.78.
  const float size = (1.0f - LEAST_SIZE) * std::sin(PI * v) + LEAST_SIZE;
  ship->setScale(size, size, 1.0f);
  // Counts down from the full length, so v = 0 is the route's end and v = 1 its start.
  ship->setPosition(pointOf(route, (1.0f - v) * route.totalLength));
}

void CutsceneLostInSpace::markShip() {
  SpeechBubble* label = addLabel(ship->position + Vector3f(LABEL_SHIFT, 0.0f, 0.0f), CUTSCENEINTRO5X3, LABEL_SECONDS);
  // This label lies to the right of its point and the one at the route's end to the left, hence
  // the mirroring.
  label->setScale(-1.0f, 1.0f, 1.0f);
  playSound(u"pop");
}

void CutsceneLostInSpace::drawJump(double total, double) {
  // At 17.5 s half the distance is covered; at 20 s the arrow stops JUMP_SHORTFALL before the end.
  const auto d = static_cast<float>((jumpPath.totalLength - JUMP_SHORTFALL) * (total - JUMP_START) / JUMP_SECONDS);
  Vector3f at;
  float heading = 0.0f;
  jumpPath.evaluate(at, d, &heading);
  arrow->setPosition(at);
  arrow->setRoll(heading);
  // The same distance as the arrow's, so the trail and the arrow advance together.
  trail->update(jumpPath, d);
}

void CutsceneLostInSpace::labelJump() {
  Vector3f start;
  float heading = 0.0f;
  jumpPath.evaluate(start, 0.0f, &heading);
  auto* distance = new TextLabel(DISTANCE_AT, textOf(CUTSCENEINTRO5X4), findFont(u"fontMedium"), DISTANCE_COLOUR);
  distance->fadeInTime = DISTANCE_FADE_IN;
  distance->bShadow = false;
  // The line runs down to the left, at about -151 degrees, which would turn the text upside down;
  // half a turn more makes it a readable 29.
  distance->setRoll(heading + PI);
  actorLayer->addChild(distance);
}
