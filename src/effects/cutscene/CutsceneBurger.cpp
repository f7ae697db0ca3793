/*
 * Tells the visit to the burger bar as one long cue table over actors that the constructor sets
 * up. The ship's position is written from the clock, by glideToTable in every frame and by
 * glideBack over it near the end, while thrust and heading have cues of their own. The eggs live
 * from throwEggs to splatEgg only. No music is named and none is faded, so whatever is playing
 * carries on through the scene.
 */
#include "effects/cutscene/CutsceneBurger.h"

#include <numbers>

#include "effects/EggSplat.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceBurger.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneSparkle.h"
#include "effects/cutscene/CutsceneSun.h"
#include "generated/TextKey.h"
#include "render/BlenderCamera.h"
#include "render/InterpolatedValue.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SHIP_THRUST_RATE = 0.5f;  // per second
constexpr float BURGER_HALF_WIDTHS = 2.25f;
constexpr double EGG_FLIGHT_START = 15.1;
constexpr double EGG_FLIGHT_SECONDS = 5.0;
constexpr float SPLAT_SIZE = 1.25f;
constexpr double TURN_START = 91.0;
constexpr double GLIDE_BACK_START = 92.0;
constexpr double GLIDE_BACK_SECONDS = 5.0;

// The ship's rest at the burger's table, and where the eggs fly from.
Vector3f table() {
  // Both glides use this point, one as its end and the other as its start, so the ship leaves from
  // exactly where it rested.
  return Vector3f(ContextCutscene::halfWidths(2.0f) - CutsceneBurger::TABLE_MARGIN, CutsceneBurger::SHIP_Y, 0.0f);
}
// (W/4, 0, 0), the quarter taken in integers.
Vector3f quarterWidth() { return Vector3f(static_cast<float>(ContextCutscene::screenHalfWidth() / 2), 0.0f, 0.0f); }
Vector3f eggStart() { return Vector3f(0.0f, ContextCutscene::halfHeights(1.0f), 0.0f); }

// The camera moves follow one another without overlap: the pan is over at 60.1 s, the move back
// arrives at 69 s just as the sparkle appears, and the return starts at 70 s. The fade at 96 s has
// covered the screen by 97 s, when glideBack ends.
const CutsceneScript burgerScript(
    u"CutsceneBurger",
    {
        CutsceneScript::everyFrame<&CutsceneBurger::glideToTable>(u"glideToTable"),
        // The slow pan from -W to W over the first minute.
        CutsceneScript::camera(
            0.1, [] { return ContextCutscene::across(2.0f); }, 1, 60.0),
        CutsceneScript::say(1.1, CUTSCENEINTRO2X1, 3.0),
        CutsceneScript::say(5.1, CUTSCENEINTRO2X2, 4.0),
        CutsceneScript::say(10.1, CUTSCENEINTRO2X3, 4.0),
        CutsceneScript::call<&CutsceneBurger::throwEggs>(EGG_FLIGHT_START, u"throwEggs"),
        CutsceneScript::during<&CutsceneBurger::flyEggs>(EGG_FLIGHT_START, 20.1, u"flyEggs"),
        CutsceneScript::call<&CutsceneBurger::splatEgg>(20.1, u"splatEgg"),
        CutsceneScript::say(44.0, CUTSCENEINTRO2X4, 3.0),
        CutsceneScript::say(52.0, CUTSCENEINTRO2X5, 5.0),
        CutsceneScript::call<&CutsceneBurger::idle>(55.0, u"idle"),
        CutsceneScript::bubble(60.0, CUTSCENEINTRO2X6, 5.0, true),
        CutsceneScript::say(65.0, CUTSCENEINTRO2X7, 3.0),
        CutsceneScript::camera(66.0, &quarterWidth, 6, 3.0),
        CutsceneScript::call<&CutsceneBurger::sparkle>(69.0, u"sparkle"),
        CutsceneScript::camera(
            70.0, [] { return ContextCutscene::across(2.0f); }, 6, 3.0),
        CutsceneScript::say(73.0, CUTSCENEINTRO2X8, 3.0),
        CutsceneScript::say(77.0, CUTSCENEINTRO2X9, 3.0),
        CutsceneScript::say(81.0, CUTSCENEINTRO2X10, 3.0),
        CutsceneScript::bubble(84.0, CUTSCENEINTRO2X11, 3.0, true),
        CutsceneScript::say(87.0, CUTSCENEINTRO2X12, 3.0),
        CutsceneScript::bubble(90.0, CUTSCENEINTRO2X13, 3.0, true),
        CutsceneScript::during<&CutsceneBurger::turnRound>(TURN_START, GLIDE_BACK_START, u"turnRound"),
        CutsceneScript::call<&CutsceneBurger::fullThrust>(GLIDE_BACK_START, u"fullThrust"),
        CutsceneScript::during<&CutsceneBurger::glideBack>(GLIDE_BACK_START, 97.0, u"glideBack"),
        CutsceneScript::fadeOut(96.0),
        CutsceneScript::end(98.0),
    });

}  // namespace

CutsceneBurger::CutsceneBurger() {
  script = &burgerScript;
  actorLayer->addChild(new Starfield(false));

  ship = new CutsceneSpaceship;
  ship->thrust.speed = SHIP_THRUST_RATE;
  actorLayer->addChild(ship);
  speaker = ship;

  auto* sun = new CutsceneSun;
  sun->setPosition(0.0f, 0.0f, 0.0f);
  actorLayer->addChild(sun);

  earth = addEarth(*this);

  auto* burgerBar = new CutsceneSpaceBurger;
  burgerBar->setPosition(halfWidths(BURGER_HALF_WIDTHS), 0.0f, 0.0f);
  actorLayer->addChild(burgerBar);

  BlenderCamera& camera = *getBlenderCamera();
  // The pan starts here, one full screen width left of the origin. The depth is kept, because
  // addEarth has already placed the Earth by it.
  camera.setPosition(-halfWidths(2.0f), 0.0f, camera.position.z);
}

// Static and given the scene, so it works for any cutscene with an actor layer; the layer owns the
// result.
Renderable* CutsceneBurger::addEarth(ContextCutscene& scene) {
  const float c = scene.getBlenderCamera()->position.z;
  auto* earth = new Renderable;
  earth->setSkin(findSkin(u"earth:0"));
  // Things farther from the camera look smaller, so the offset is enlarged by the ratio of the
  // distances to appear at the height of -H/2 in the plane z = 0. With the camera at 600 and a
  // depth of -300 the factor is 900 / 600 = 1.5. The camera's depth must not be 0.
  earth->setPosition(0.0f, -halfHeights(1.0f) * (c - EARTH_DEPTH) / c, EARTH_DEPTH);
  scene.actorLayer->addChild(earth);
  return earth;
}

// Runs for the whole scene: `between` keeps t in [0, 1], so the ship waits at the start before the
// glide and is held at the table after it. glideBack therefore has to write its position after
// this one in the same frame.
void CutsceneBurger::glideToTable(double total, double) {
  const auto t = static_cast<float>((total - GLIDE_START) / GLIDE_SECONDS);
  ship->setPosition(between(Vector3f(0.0f, SHIP_Y, 0.0f), table(), t, 4));
}

void CutsceneBurger::throwEggs() {
  for (Renderable** egg : {&eggA, &eggB}) {
    *egg = new Renderable;
    (*egg)->setSkin(findSkin(u"introEgg:0"));
    actorLayer->addChild(*egg);
  }
}

// Both eggs grow with the square of s, slowly at first, egg A to half size and egg B to full size.
// At 17.6 s s is 0.5, so the scales are 0.125 and 0.25.
void CutsceneBurger::flyEggs(double total, double dt) {
  const auto s = static_cast<float>((total - EGG_FLIGHT_START) / EGG_FLIGHT_SECONDS);
  const float s2 = s * s;
  eggA->setPosition(
      between(eggStart(), Vector3f(-halfWidths(2.0f), static_cast<float>(screenHalfHeight() / 2), 0.0f), s, 1));
  eggA->setScale(0.5f * s2, 0.5f * s2, 1.0f);
  // Egg A's angle comes straight from the clock, at 2 radians per second.
  eggA->setRoll(static_cast<float>(2.0 * total));
  eggB->setPosition(between(eggStart(), Vector3f(-halfWidths(1.0f), 0.0f, 0.0f), s, 1));
  eggB->setScale(s2, s2, 1.0f);
  // Egg B turns the other way at a rate that rises from 3 to 8 radians per second, so its angle
  // has to be summed up frame by frame.
  eggB->setRoll(eggB->rotation.z - static_cast<float>(dt) * (5.0f * s2 + 3.0f));
}

// The splat takes egg B's position, so it is made before the pointers are cleared. Egg A goes at
// the same moment without one. flyEggs uses both pointers unchecked and must not run after this.
void CutsceneBurger::splatEgg() {
  actorLayer->addChild(new EggSplat(eggB->position, SPLAT_SIZE));
  eggA->bDeleted = eggB->bDeleted = true;
  eggA = eggB = nullptr;
}

void CutsceneBurger::idle() { ship->thrust.setTarget(CutsceneSpaceship::IDLE_THRUST, 0.0f); }

void CutsceneBurger::sparkle() { actorLayer->addChild(new CutsceneSparkle(-100.0f, 100.0f, 0.0f)); }

void CutsceneBurger::fullThrust() { ship->thrust.setTarget(CutsceneSpaceship::FULL_THRUST, 0.0f); }

// The turn lasts exactly one second, so the time since its start serves as t without a division;
// moving GLIDE_BACK_START away from TURN_START + 1 would call for one.
void CutsceneBurger::turnRound(double total, double) {
  ship->heading = PI * InterpolatedValue::interpolate(6, 0.0f, 1.0f, static_cast<float>(total - TURN_START));
}

// The way of glideToTable in reverse, over the five seconds to 97 s, with the ship already turned
// round by turnRound.
void CutsceneBurger::glideBack(double total, double) {
  ship->setPosition(between(table(), Vector3f(0.0f, SHIP_Y, 0.0f),
                            static_cast<float>((total - GLIDE_BACK_START) / GLIDE_BACK_SECONDS), 5));
}
