/*
 * Sets up the arrival scene and its cue table: the ship glides in and drops to idle thrust, the
 * camera then moves for eight seconds, and the narrator starts as it stops. The constructor just
 * builds the actors and names the music; the base starts that music on activation and runs the
 * script.
 */
#include "effects/cutscene/CutsceneBackHome.h"

#include <numbers>

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneSun.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;

const CutsceneScript backHomeScript(u"CutsceneBackHome",
                                    {
                                        CutsceneShipScene::shipAcross<1.2f, 0.5f, 6, 1.0, 5.0>(),
                                        CutsceneShipScene::thrustTo<IDLE>(5.0),
                                        CutsceneScript::camera(
                                            5.0, [] { return ContextCutscene::across(-1.5f); }, 6, 8.0),
                                        CutsceneScript::say(13.0, CUTSCENEARRIVINGATSOL1, 3.0),
                                        CutsceneScript::say(17.0, CUTSCENEARRIVINGATSOL2, 4.0),
                                        CutsceneScript::say(22.0, CUTSCENEARRIVINGATSOL3, 3.0),
                                        CutsceneScript::fadeOut(27.0),
                                        CutsceneScript::musicOut(27.0),
                                        CutsceneScript::end(29.0),
                                    });

}  // namespace

CutsceneBackHome::CutsceneBackHome() {
  music = findSoundStream(u"musicTheme");
  script = &backHomeScript;
  actorLayer->addChild(new Starfield(false));

  auto* sun = new CutsceneSun;
  sun->setPosition(across(SUN_X));
  sun->setScale2D(SUN_SCALE);
  actorLayer->addChild(sun);

  saturn = new Renderable;
  saturn->setSkin(findSkin(u"saturn:0"));
  // Saturn shares its x, -1.5 halves, with the point where the camera stops.
  saturn->setPosition(halfWidths(SATURN_X), halfHeights(SATURN_Y), 0.0f);
  // Added to the scene itself after the base has made its two layers, so it follows both in the
  // child list; in the actor layer the ship, added later, would cover it.
  addChild(saturn);

  addShip();
  ship->heading = PI;
  ship->setPosition(across(SHIP_X));
}
