/*
 * Steers the ship along a four-point path past an asteroid and throws its heading off that path
 * for a moment. The cue table sets targets for progress, thrust and swerve; in each frame
 * followPath moves the ship and swerve then adds the eased offset on top. The base's sign serves
 * as the asteroid.
 */
#include "effects/cutscene/CutsceneAsteroidSkid.h"

#include <numbers>

#include "generated/TextKey.h"

namespace {

constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;
// Going from plus to minus this angle takes the heading through a quarter turn, 45 degrees to each
// side of the path.
constexpr float EIGHTH_TURN = std::numbers::pi_v<float> / 4;

constexpr CutsceneRoad::ControlPoint POINTS[] = {
    {-0.75f, -1.3f, 0, 200},
    {0.25f, 0.0f, 300, 300},
    {-0.1f, 0.0f, 400, 0},
    {1.0f, 1.3f, 200, 200},
};

const CutsceneScript asteroidSkidScript(u"CutsceneAsteroidSkid",
                                        {
                                            CutsceneScript::everyFrame<&CutsceneRoad::followPath>(u"followPath"),
                                            CutsceneScript::everyFrame<&CutsceneAsteroidSkid::swerve>(u"swerve"),
                                            CutsceneRoad::progressTo<0.3f, 0.5f>(2.0),
                                            CutsceneRoad::skidAt<0.0f>(3.5),
                                            CutsceneShipScene::thrustTo<IDLE>(3.5),
                                            CutsceneAsteroidSkid::swerveTo<EIGHTH_TURN, 4.0f>(5.0),
                                            CutsceneAsteroidSkid::swerveTo<-EIGHTH_TURN, 2.0f>(5.5),
                                            CutsceneAsteroidSkid::swerveTo<0.0f, 4.0f>(6.5),
                                            CutsceneScript::sound(7.5, u"loseClothing"),
                                            CutsceneShipScene::thrustTo<FULL>(7.5),
                                            CutsceneRoad::progressTo<0.65f, 1.0f>(7.5),
                                            CutsceneShipScene::thrustTo<IDLE>(8.0),
                                            CutsceneScript::bubble(10.5, CUTSCENENAP1, 3.0),
                                            CutsceneScript::say(13.5, CUTSCENENAP2, 1.0),
                                            CutsceneScript::say(15.5, CUTSCENENAP3, 1.0),
                                            // Half the frequency.
                                            CutsceneRoad::skidAt<-0.5f>(17.5),
                                            CutsceneShipScene::thrustTo<FULL>(17.5),
                                            CutsceneRoad::progressTo<1.0f, 0.75f>(17.5),
                                            CutsceneScript::say(19.5, CUTSCENENAP4, 2.0),
                                            CutsceneScript::fadeOut(23.5),
                                            CutsceneScript::musicOut(23.5),
                                            CutsceneScript::end(25.5),
                                        });

}  // namespace

CutsceneAsteroidSkid::CutsceneAsteroidSkid() : CutsceneRoad(POINTS, u"asteroid:40") {
  script = &asteroidSkidScript;
  propSpin = ASTEROID_SPIN;
  // On a screen 800 wide the half is 400, so the asteroid stands at x = -40.
  sign->setPosition(halfWidths(ASTEROID_X), 0.0f, 0.0f);
  sign->setScale2D(ASTEROID_SCALE);
}

CutsceneAsteroidSkid::~CutsceneAsteroidSkid() = default;

void CutsceneAsteroidSkid::swerve(double total, double dt) {
  // Ticked before it is read, so the heading gets this frame's offset and not the last one's.
  headingOffset.tick(total, dt);
  // This adds to the heading instead of setting it, so it relies on followPath having written the
  // path's heading earlier in the same frame; otherwise the offsets would pile up.
  ship->heading += headingOffset.value;
}
