/*
 * Runs the scene from a script table in which the ship's position, its thrust, the camera and the
 * speech are separate entries that agree through their times. arrive and flyToBurger compute the
 * position from the total time, and both use atEarth, so the second flight starts exactly where
 * the first ends. The closing text goes on the text layer, apart from the actors.
 */
#include "effects/cutscene/CutsceneHomecoming.h"

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneBurger.h"
#include "effects/cutscene/CutsceneSpaceBurger.h"
#include "effects/cutscene/CutsceneSparkle.h"
#include "effects/cutscene/CutsceneSun.h"
#include "generated/TextKey.h"
#include "render/BlenderCamera.h"
#include "render/NamedResources.h"
#include "render/TextAlignFlags.h"
#include "render/TextLabel.h"

namespace {

// Constant expressions, as thrustTo takes its value as a template argument.
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;
constexpr UColor WHITE{0xffffffffu};
// The glint, above and right of the burger's table.
constexpr float GLINT_X = 2.6f;  // halves of the screen's width
constexpr float GLINT_Y = 0.6f;  // halves of the screen's height

using Scene = CutsceneHomecoming;

// The thrust drops to idle before the ship stops: at 5 s for the arrival at 7 s, and at 29 s for
// the one at 30.5 s. These literals must move with the flight constants. The camera's first move
// shares the second flight's start, length and curve, so the two keep step.
const CutsceneScript homecomingScript(
    u"CutsceneHomecoming",
    {
        CutsceneScript::during<&Scene::arrive>(Scene::ARRIVAL_START, Scene::ARRIVAL_END, u"arrive"),
        CutsceneShipScene::thrustTo<IDLE>(5.0),
        CutsceneScript::say(2.0, CUTSCENEWIN1X11, 3.0),
        CutsceneScript::say(6.0, CUTSCENEWIN1X12, 2.5),
        CutsceneScript::say(9.5, CUTSCENEWIN1X13, 2.5),
        CutsceneScript::bubble(13.0, CUTSCENEWIN1X14, 2.5),
        CutsceneScript::say(16.0, CUTSCENEWIN1X15, 2.5),
        CutsceneScript::bubble(19.5, CUTSCENEWIN1X16, 2.5),
        CutsceneScript::say(22.5, CUTSCENEWIN1X17, 2.5),
        CutsceneShipScene::thrustTo<FULL>(Scene::FLIGHT_START),
        CutsceneScript::camera(
            Scene::FLIGHT_START, [] { return ContextCutscene::across(2.0f); }, 6,
            Scene::FLIGHT_END - Scene::FLIGHT_START),
        CutsceneScript::during<&Scene::flyToBurger>(Scene::FLIGHT_START, Scene::FLIGHT_END, u"flyToBurger"),
        CutsceneShipScene::thrustTo<IDLE>(29.0),
        CutsceneScript::bubble(31.0, CUTSCENEWIN1X18, 3.0, true),
        CutsceneScript::bubble(34.5, CUTSCENEWIN1X19, 3.0, true),
        CutsceneScript::say(38.0, CUTSCENEWIN1X20, 2.5),
        CutsceneScript::call<&Scene::glint>(41.0, u"glint"),
        CutsceneScript::say(41.5, CUTSCENEWIN1X21, 2.5),
        CutsceneScript::bubble(45.0, CUTSCENEWIN1X22, 2.5, true),
        CutsceneScript::bubble(48.0, CUTSCENEWIN1X23, 2.0, true),
        CutsceneScript::camera(
            Scene::LAST_LOOK, [] { return ContextCutscene::across(0.0f); }, 6, 3.0),
        CutsceneScript::call<&Scene::showTheEnd>(Scene::THE_END_TIME, u"showTheEnd"),
        CutsceneScript::fadeOut(Scene::COVER_TIME),
        CutsceneScript::musicOut(Scene::COVER_TIME),
        CutsceneScript::end(Scene::LENGTH),
    });

}  // namespace

CutsceneHomecoming::CutsceneHomecoming() {
  music = findSoundStream(u"musicTheme");
  script = &homecomingScript;
  actorLayer->addChild(new Starfield(false));

  actorLayer->addChild(new CutsceneSun);
  earth = CutsceneBurger::addEarth(*this);
  burgerBar = new CutsceneSpaceBurger;
  burgerBar->setPosition(across(BURGER_X));
  actorLayer->addChild(burgerBar);

  addShip();
  ship->heading = 0.0f;
  // The same point from which arrive starts, so the ship does not jump when that action begins at
  // 0.1 s.
  ship->setPosition(halfWidths(SHIP_FROM), CutsceneBurger::SHIP_Y, 0.0f);

  BlenderCamera& camera = *getBlenderCamera();
  // The view covers -2 to 0 half-widths, which hides the ship at -3.2 and shows its rest at -0.75.
  camera.setPosition(-halfWidths(1.0f), 0.0f, camera.position.z);
}

Vector3f CutsceneHomecoming::atEarth() { return Vector3f(halfWidths(SHIP_AT_EARTH), CutsceneBurger::SHIP_Y, 0.0f); }

Vector3f CutsceneHomecoming::atTable() {
  // The camera's move at 23.5 s also ends at 2 half-widths, so TABLE_MARGIN is the ship's offset
  // from the middle of the view.
  return Vector3f(halfWidths(2.0f) - CutsceneBurger::TABLE_MARGIN, CutsceneBurger::SHIP_Y, 0.0f);
}

void CutsceneHomecoming::arrive(double total, double) {
  // At 3.55 s this is 3.45 / 6.9 = 0.5.
  const auto t = static_cast<float>((total - ARRIVAL_START) / (ARRIVAL_END - ARRIVAL_START));
  ship->setPosition(between(Vector3f(halfWidths(SHIP_FROM), CutsceneBurger::SHIP_Y, 0.0f), atEarth(), t, 3));
}

void CutsceneHomecoming::flyToBurger(double total, double) {
  const auto t = static_cast<float>((total - FLIGHT_START) / (FLIGHT_END - FLIGHT_START));
  ship->setPosition(between(atEarth(), atTable(), t, 6));
}

void CutsceneHomecoming::glint() {
  // With the camera at 2 half-widths the view ends at 3, so 2.6 lies inside it, towards the right.
  actorLayer->addChild(new CutsceneSparkle(halfWidths(GLINT_X), halfHeights(GLINT_Y), 0.0f));
}

void CutsceneHomecoming::showTheEnd() {
  theEnd = new TextLabel(Vector3f(), textOf(THEEND), findFont(u"fontLarge"), WHITE);
  theEnd->flags = TEXT_HCENTRE | TEXT_VCENTRE;
  // Added at 51 s, the text is fully visible at 53 s, four seconds before the cover starts.
  theEnd->fadeInTime = THE_END_FADE;
  textLayer->addChild(theEnd);
}
