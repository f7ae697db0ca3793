/*
 * Plays the scene from a static table whose entries call member functions at set times or
 * throughout a span. The constructor creates the actors that these functions move, except the
 * boss, which sendBoss adds later. That call has to precede flyBoss, which uses bossChicken
 * without a check and takes the ends of its flight from the station and the ship. Positions are
 * computed from the scene's total time rather than summed from frame steps.
 */
#include "effects/cutscene/CutsceneGrennoxReveal.h"

#include <numbers>

#include "core/MathUtils.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneSun.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/BlenderCamera.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float STATION_HALF_WIDTHS = -4.5f;
constexpr float SIGN_HALF_WIDTHS = -4.1f;
constexpr float SHIP_STOP_HALF_WIDTHS = -3.5f;
constexpr float SUN_SCALE = 2.0f;
constexpr float SHIP_IDLE_RATE = 0.5f;  // per second
constexpr double FLIGHT_START = 1.0;
// A quarter of the way per second makes the flight four seconds long, from 1 to 5 s.
constexpr double FLIGHT_PACE = 0.25;  // of the way per second
constexpr double BOSS_FLIGHT_START = 35.25;
constexpr double BOSS_FLIGHT_END = 45.25;
constexpr float BOSS_ROLL = -PI / 8;

// The dish swings to an offset from the station at its own pace.
template <int X, int Y>
void dishTo(ContextCutscene& s) {
  // The offset is a template argument so that each target yields a plain function for the table.
  // The cast requires the scene to be a CutsceneGrennoxReveal. As the station is mirrored, a
  // negative X swings the dish to the right on screen.
  static_cast<CutsceneGrennoxReveal&>(s).grennoxStar->dishOffset.setTarget(static_cast<float>(X), static_cast<float>(Y),
                                                                           0.0f);
}

// Some literals repeat the constants above: 5.0 follows from FLIGHT_START and FLIGHT_PACE, and the
// end at 45.25 equals BOSS_FLIGHT_END. Changing those constants means changing the table too.
const CutsceneScript revealScript(
    u"CutsceneGrennoxReveal",
    {
        CutsceneScript::everyFrame<&CutsceneGrennoxReveal::placeSign>(u"placeSign"),
        CutsceneScript::during<&CutsceneGrennoxReveal::flyPastSun>(FLIGHT_START, 5.0, u"flyPastSun"),
        CutsceneScript::camera(
            3.0, [] { return ContextCutscene::across(-4.0f); }, 6, 6.0),
        CutsceneScript::call<&CutsceneGrennoxReveal::idle>(3.0, u"idle"),
        CutsceneScript::call<&CutsceneGrennoxReveal::cutMusic>(4.0, u"cutMusic"),
        CutsceneScript::bubble(10.0, CUTSCENEINTRO3X1, 3.0),
        CutsceneScript::call<&CutsceneGrennoxReveal::startYolkMusic>(10.0, u"startYolkMusic"),
        CutsceneScript::call(13.0, u"dish", &dishTo<-30, 55>),
        CutsceneScript::call(15.0, u"dish", &dishTo<-46, -75>),
        CutsceneScript::call(15.75, u"dish", &dishTo<-30, 55>),
        CutsceneScript::say(17.75, CUTSCENEINTRO3X2, 2.5),
        CutsceneScript::say(20.25, CUTSCENEINTRO3X3, 5.0),
        CutsceneScript::call(20.25, u"dish", &dishTo<55, 57>),
        CutsceneScript::say(25.25, CUTSCENEINTRO3X4, 4.0),
        CutsceneScript::call(25.25, u"dish", &dishTo<-30, 55>),
        CutsceneScript::say(30.25, CUTSCENEINTRO3X5, 3.0),
        CutsceneScript::call(30.25, u"dish", &dishTo<-46, -75>),
        CutsceneScript::call<&CutsceneGrennoxReveal::sendBoss>(34.25, u"sendBoss"),
        CutsceneScript::call(34.25, u"dish", &dishTo<-30, 55>),
        CutsceneScript::during<&CutsceneGrennoxReveal::flyBoss>(BOSS_FLIGHT_START, BOSS_FLIGHT_END, u"flyBoss"),
        CutsceneScript::say(38.25, CUTSCENEINTRO3X6, 3.0),
        CutsceneScript::fadeOut(43.25),
        CutsceneScript::end(45.25),
    });

}  // namespace

CutsceneGrennoxReveal::CutsceneGrennoxReveal() {
  script = &revealScript;
  actorLayer->addChild(new Starfield(false));

  grennoxStar = CutsceneGrennoxStar::addWithSign(*actorLayer, halfWidths(STATION_HALF_WIDTHS), sign);

  ship = new CutsceneSpaceship;
  ship->heading = PI;
  actorLayer->addChild(ship);
  speaker = ship;

  auto* sun = new CutsceneSun;
  sun->setScale(SUN_SCALE, SUN_SCALE, 1.0f);
  actorLayer->addChild(sun);

  BlenderCamera& camera = *getBlenderCamera();
  // Puts x = 0, where the ship's flight begins, at the right edge of the view; z keeps the
  // camera's own distance.
  camera.setPosition(-halfWidths(1.0f), 0.0f, camera.position.z);
}

void CutsceneGrennoxReveal::placeSign(double total, double) {
  sign->setPosition(CutsceneGrennoxStar::signPosition(halfWidths(SIGN_HALF_WIDTHS), total));
}

void CutsceneGrennoxReveal::flyPastSun(double total, double) {
  // At 3 s the fraction is (3 - 1) × 0.25 = 0.5, and at 5 s it is 1; curve 6 then shapes the
  // movement.
  ship->setPosition(between(Vector3f(0.0f, SHIP_Y, 0.0f), Vector3f(halfWidths(SHIP_STOP_HALF_WIDTHS), SHIP_Y, 0.0f),
                            static_cast<float>((total - FLIGHT_START) * FLIGHT_PACE), 6));
}

void CutsceneGrennoxReveal::idle() { ship->thrust.setTarget(CutsceneSpaceship::IDLE_THRUST, SHIP_IDLE_RATE); }

void CutsceneGrennoxReveal::cutMusic() {
  musicOut(MUSIC_CUT_SECONDS);
  playSound(u"needleScratch");
}

void CutsceneGrennoxReveal::startYolkMusic() { switchMusic(findSoundStream(u"musicYolk")); }

void CutsceneGrennoxReveal::sendBoss() {
  bossChicken = new CutsceneBossChicken;
  bossChicken->rotation.z = BOSS_ROLL;
  // Size 0 keeps the boss from showing during the second before flyBoss first sets its home.
  bossChicken->size = 0.0f;
  bossChicken->updateXformOf(Renderable::XFORM_LINEAR);
  actorLayer->addChild(bossChicken);
}

void CutsceneGrennoxReveal::flyBoss(double total, double) {
  const Vector3f& star = grennoxStar->position;
  const Vector3f& at = ship->position;
  // Both ends are read afresh on every call, so the flight follows the two actors. At 40.25 s the
  // fraction is 5 / 10 = 0.5.
  bossChicken->home.setInterpolated(
      Vector3f(star.x + BOSS_FROM_STATION_X, star.y + BOSS_FROM_STATION_Y, star.z),
      Vector3f(at.x - BOSS_BEFORE_SHIP, at.y, at.z),
      static_cast<float>((total - BOSS_FLIGHT_START) / (BOSS_FLIGHT_END - BOSS_FLIGHT_START)), 5);
  // Clamped because the square below would make the boss shrink again once u passed 1.
  const float u = inverseLerpClamped(static_cast<float>(BOSS_FLIGHT_START), static_cast<float>(BOSS_FLIGHT_END),
                                     static_cast<float>(total));
  // Growth is fastest at the start: u = 0.5 already gives 1 - 0.25 = 0.75.
  bossChicken->size = 1.0f - (1.0f - u) * (1.0f - u);
}
