/*
 * Plays the station's end from one list of timed cues, victoryScript, which calls the methods
 * below. The constructor sets up the station, the committee and the ship that they move.
 * breakApart is the turning point: it removes the flare, draws a flee velocity for each chicken
 * and sets bBroken, which lets scatter work. scatter then computes positions, turns and fading
 * from the seconds since BREAK_TIME instead of adding up steps, so the motion does not depend on
 * the frame rate. COMMITTEE, committee and fleeVelocity share one index and must keep the same
 * order.
 */
#include "effects/cutscene/CutsceneVictory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "effects/BigFlare.h"
#include "effects/ShockwaveRing.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneBossChicken.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "player/GameObject.h"
#include "render/ExplosionBurst.h"
#include "render/InterpolatedValue.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;
constexpr UColor WHITE{0xffffffffu};
constexpr UColor RING_COLOUR{0xffffc080u};
// The flare's streaks multiply as over a mine.
constexpr double FLARE_STREAKS = 6.0;
// The chickens run at this speed and more by up to the spread, pushed away from the ship.
constexpr float FLEE_SPEED = 40.0f;
// The random part gives each chicken 40 to 80 units a second before the push is added.
constexpr float FLEE_SPREAD = 40.0f;
constexpr float FLEE_PUSH = 30.0f;
// They tumble by up to this much and settle within a few seconds.
constexpr float TUMBLE = 0.6f;
constexpr double TUMBLE_RATE = 3.0;
// Seconds in which the swing falls to about 37 percent (1/e) of its size.
constexpr double TUMBLE_SETTLE = 2.0;
constexpr double FACE_WRECK = 11.0;
constexpr double FACE_HOME = 47.5;
// A turn takes a second; its range runs a little longer, so that a frame sees it done.
constexpr double TURN_RANGE = 1.25;
constexpr double SMALL_SHAKE = 0.02;
constexpr double BIG_SHAKE = 0.05;

// Cues that belong together share constants: the ship's thrust drops, the station breaks and
// scatter begins at BREAK_TIME, and the flight home starts one second after FACE_HOME, when the
// turn is complete.
const CutsceneScript victoryScript(
    u"CutsceneVictory",
    {
        CutsceneShipScene::shipAcross<CutsceneVictory::STATION_X, -0.8f, 3, 0.5, CutsceneVictory::BREAK_TIME>(),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(1.0, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(2.0, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(2.75, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(3.5, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(4.25, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(5.0, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::gatherFlare>(CutsceneVictory::FLARE_TIME, u"gatherFlare"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(6.5, u"popExplosion"),
        CutsceneScript::call<&CutsceneVictory::popExplosion>(7.25, u"popExplosion"),
        CutsceneShipScene::thrustTo<IDLE>(CutsceneVictory::BREAK_TIME),
        CutsceneScript::call<&CutsceneVictory::breakApart>(CutsceneVictory::BREAK_TIME, u"breakApart"),
        CutsceneScript::during<&CutsceneVictory::scatter>(CutsceneVictory::BREAK_TIME, CutsceneVictory::LENGTH,
                                                          u"scatter"),
        CutsceneScript::say(10.0, CUTSCENEWIN1X1, 3.0),
        CutsceneScript::during<&CutsceneVictory::faceWreck>(FACE_WRECK, FACE_WRECK + TURN_RANGE, u"faceWreck"),
        CutsceneScript::say(14.0, CUTSCENEWIN1X2, 2.5),
        CutsceneScript::say(17.5, CUTSCENEWIN1X3, 2.5),
        CutsceneScript::camera(
            20.0, [] { return ContextCutscene::across(0.25f); }, 6, 8.0),
        CutsceneScript::say(21.0, CUTSCENEWIN1X4, 3.0),
        CutsceneScript::say(25.0, CUTSCENEWIN1X5, 2.5),
        CutsceneScript::bubble(28.5, CUTSCENEWIN1X6, 2.5),
        CutsceneScript::say(31.5, CUTSCENEWIN1X7, 3.0),
        CutsceneScript::camera(
            34.0, [] { return ContextCutscene::across(0.0f); }, 6, 6.0),
        CutsceneScript::say(35.5, CUTSCENEWIN1X8, 3.5),
        CutsceneScript::say(40.0, CUTSCENEWIN1X9, 3.5),
        CutsceneScript::bubble(44.5, CUTSCENEWIN1X10, 3.0),
        CutsceneScript::during<&CutsceneVictory::faceHome>(FACE_HOME, FACE_HOME + TURN_RANGE, u"faceHome"),
        CutsceneShipScene::thrustTo<FULL>(FACE_HOME + 1.0),
        CutsceneShipScene::shipAcross<-0.8f, -3.0f, 2, FACE_HOME + 1.0, CutsceneVictory::LENGTH>(),
        CutsceneScript::fadeOut(CutsceneVictory::LENGTH - 2.0),
        CutsceneScript::end(CutsceneVictory::LENGTH),
    });

// The ship's heading from left (π) to right (0) or back over a second, and held there.
float turning(double total, double start, float from, float to) {
  // The cap at 1 holds the final heading for the rest of the range: with start 11, total 11.5
  // gives t = 0.5, and 12 or later gives 1. There is no lower cap, so total must not be before
  // start.
  const auto t = static_cast<float>(std::min(total - start, 1.0));
  return from + (to - from) * InterpolatedValue::interpolate(6, 0.0f, 1.0f, t);
}

}  // namespace

const CutsceneVictory::Drift CutsceneVictory::BODY_DRIFT{-25.0f, -30.0f, 0.35f};
const CutsceneVictory::Drift CutsceneVictory::OVERLAY_DRIFT{45.0f, 35.0f, -0.5f};
const CutsceneVictory::Drift CutsceneVictory::DISH_DRIFT{70.0f, 60.0f, 1.4f};
// The constructor makes one chicken per entry and scatter reads the entries again by the same
// index.
const Vector3f CutsceneVictory::COMMITTEE[5] = {
    {-110.0f, 95.0f, 0.0f}, {-10.0f, 135.0f, 0.0f}, {100.0f, 110.0f, 0.0f},
    {135.0f, -45.0f, 0.0f}, {45.0f, -125.0f, 0.0f},
};

CutsceneVictory::CutsceneVictory() {
  music = findSoundStream(u"musicTheme");
  script = &victoryScript;
  actorLayer->addChild(new Starfield(false));

  grennoxStar = new CutsceneGrennoxStar(STATION_STAGE);
  grennoxStar->setPosition(across(STATION_X));
  actorLayer->addChild(grennoxStar);

  for (const Vector3f& offset : COMMITTEE) {
    auto* chicken = new CutsceneBossChicken;
    // The station must already be in place here, because each home is its position plus the
    // offset.
    chicken->home = grennoxStar->position + offset;
    chicken->size = CHICKEN_SIZE;
    chicken->setPosition(chicken->home);
    chicken->setScale2D(CHICKEN_SIZE);
    actorLayer->addChild(chicken);
    committee.push_back(chicken);
  }

  addShip();
  ship->heading = PI;
  ship->setPosition(across(STATION_X));
}

// Each random fraction is stretched from 0..1 to -1..1 before it is scaled, so 0.75 lands 35 units
// right of the centre.
void CutsceneVictory::popExplosion() {
  const Vector3f& at = grennoxStar->position;
  const float x = at.x + POP_SPREAD_X * (2.0f * localRandomFraction() - 1.0f);
  const float y = at.y + POP_SPREAD_Y * (2.0f * localRandomFraction() - 1.0f);
  actorLayer->addChild(new ExplosionBurst(5, x, y, at.z, 5.0f, 30.0f, 0.0f, FULL_TURN, 0.75f, 1.5f, WHITE, 1.0, 2.0));
  playSound(u"explosionMedium");
  shakeCamera(SMALL_SHAKE, 0.5);
}

// The pointer is kept because breakApart has to remove this flare.
void CutsceneVictory::gatherFlare() {
  flare = new BigFlare(grennoxStar->position, FLARE_STREAKS);
  actorLayer->addChild(flare);
  grennoxStar->charge.setTarget(1.0f, 0.0f);
  playSound(u"yolkBeamCharge");
}

void CutsceneVictory::breakApart() {
  // The test allows a break with no flare gathered, and clearing the pointer keeps it from
  // outliving the flare.
  if (flare) flare->netDelete();
  flare = nullptr;
  bBroken = true;
  grennoxStar->charge.setTarget(0.0f, 0.0f);

  const Vector3f& at = grennoxStar->position;
  // Only the smoke depends on the detail level; the blast and ring below are added at any setting.
  if (GameObject::isDetailHigh())
    actorLayer->addChild(
        new SmokeBurst(20, at.x, at.y, at.z, 60.0f, 200.0f, 0.0f, FULL_TURN, 2.0f, 4.0f, WHITE, 0.25, 0.4));
  actorLayer->addChild(
      new ExplosionBurst(12, at.x, at.y, at.z, 10.0f, 140.0f, 0.0f, FULL_TURN, 2.0f, 3.5f, WHITE, 0.3, 0.5));
  actorLayer->addChild(new ShockwaveRing(at, RING_COLOUR, RING_RADIUS, 0.3, RING_RATE));

  for (CutsceneBossChicken* chicken : committee) {
    const Vector3f away = chicken->home - at;
    // The floor of 1 avoids a division by zero for a chicken standing at the station's centre.
    const float reach = std::max(away.length(), 1.0f);
    // The first chicken, at (-110, 95), has a reach of about 145; at speed 40 it gets roughly (60,
    // 26), its leftward offset turned to the right by the absolute value. Velocities are appended,
    // so this method is meant to run once a scene.
    const float speed = FLEE_SPEED + FLEE_SPREAD * localRandomFraction();
    // Outwards and to the right, away from the ship: the ones on its side run round the wreck.
    fleeVelocity.emplace_back(std::abs(away.x) / reach * speed + FLEE_PUSH, away.y / reach * speed, 0.0f);
  }
  playSound(u"explosionBoss");
  shakeCamera(BIG_SHAKE, 1.0);
}

// A straight run at constant velocity, so any moment can be computed directly without the frames
// before it.
Vector3f CutsceneVictory::fleeingPosition(const Vector3f& home, const Vector3f& velocity, double seconds) {
  return home + velocity * static_cast<float>(seconds);
}

// Shrinks evenly from 0.9: after 10 s the size is 0.9 * 0.6 = 0.54, and from 20 s on it stays at
// 0.18.
float CutsceneVictory::fleeingSize(double seconds) {
  const auto t = static_cast<float>(std::min(seconds / RECEDE_SECONDS, 1.0));
  return CHICKEN_SIZE * (1.0f - (1.0f - FAR_SIZE) * t);
}

void CutsceneVictory::scatter(double total, double) {
  // Until breakApart has run, fleeVelocity is empty and the indexing below would read past its
  // end.
  if (!bBroken) return;
  const double s = total - BREAK_TIME;
  // Places a part from its rest and the time since the break; position and rotation both change,
  // hence both transform flags.
  const auto drift = [s](Renderable& part, const Drift& d, const Vector3f& from) {
    part.position = from + Vector3f(d.vx, d.vy, 0.0f) * static_cast<float>(s);
    part.rotation.z = d.spin * static_cast<float>(s);
    part.updateXformOf(Renderable::XFORM_POSITION | Renderable::XFORM_LINEAR);
  };
  drift(grennoxStar->body, BODY_DRIFT, Vector3f());
  drift(grennoxStar->stageOverlay, OVERLAY_DRIFT, Vector3f());
  // The dish follows its offset, which the station keeps.
  const Vector3f dishAt =
      CutsceneGrennoxStar::DISH_HOME + Vector3f(DISH_DRIFT.vx, DISH_DRIFT.vy, 0.0f) * static_cast<float>(s);
  // Setting the value and both ends of the interpolation alike leaves it nothing to move towards,
  // so the dish stays where this puts it.
  grennoxStar->dishOffset.value = grennoxStar->dishOffset.from = grennoxStar->dishOffset.to = dishAt;
  grennoxStar->dish.rotation.z = DISH_DRIFT.spin * static_cast<float>(s);
  grennoxStar->dish.markXformChanged(Renderable::XFORM_LINEAR);
  // At s = 6 half of the 12 s fade is left, giving 127. The clamp holds alpha at 0 afterwards,
  // where the unclamped value would turn negative and not fit the unsigned type.
  const auto alpha = static_cast<std::uint32_t>(255.0 * std::clamp(1.0 - s / PARTS_FADE, 0.0, 1.0));
  // Replaces only the top byte, so the station keeps its red, green and blue.
  grennoxStar->color = UColor((grennoxStar->color.argb & 0x00ffffffu) | alpha << 24);

  // Zero at the break, so the chickens start to rock from upright without a jump, and the decay
  // then stills them.
  const auto tumble = static_cast<float>(std::sin(TUMBLE_RATE * s) * std::exp(-s / TUMBLE_SETTLE));
  for (std::size_t i = 0; i < committee.size(); ++i) {
    CutsceneBossChicken& chicken = *committee[i];
    // Taken from COMMITTEE rather than chicken.home, which the next line overwrites every frame;
    // starting from that would add the whole distance again each time.
    const Vector3f home = grennoxStar->position + COMMITTEE[i];
    chicken.home = fleeingPosition(home, fleeVelocity[i], s);
    chicken.size = fleeingSize(s);
    // Odd and even chickens lean opposite ways, so neighbours in the list do not rock in step.
    chicken.rotation.z = (i % 2 ? TUMBLE : -TUMBLE) * tumble;
    chicken.markXformChanged(Renderable::XFORM_LINEAR);
  }
}

void CutsceneVictory::faceWreck(double total, double) { ship->heading = turning(total, FACE_WRECK, PI, 0.0f); }

// Begins at 0, the heading where faceWreck ends, so the ship does not jump as the second turn
// starts.
void CutsceneVictory::faceHome(double total, double) { ship->heading = turning(total, FACE_HOME, 0.0f, PI); }
