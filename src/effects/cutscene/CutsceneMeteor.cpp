/*
 * Plays a meteor strike and a later swarm from one list of timed cues, whose actions add actors to
 * the actor layer. The ship and the camera travel in legs laid end to end, so that ship and meteor
 * arrive at the same place at the same moment. The meteor pointer holds from dropMeteor to impact,
 * and fall uses it unchecked in between, so those three cues must keep their order and times. The
 * swarm needs no such tracking: each asteroid gets its velocity when it is made.
 */
#include "effects/cutscene/CutsceneMeteor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/LocalRandom.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneLavaAsteroid.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "render/ExplosionBurst.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr UColor WHITE{0xffffffffu};
// The swarm lies between these distances beyond 11.1 halves of the screen's width: from 0 to 0.5
// of them for the first asteroid, from 2.5 to 6 for the last ones.
constexpr float SWARM_X = 11.1f;
constexpr float SWARM_NEAR = 2.5f;
constexpr float SWARM_FAR = 0.5f;
constexpr float SWARM_FAR_GROWTH = 5.5f;
// The first asteroid's speed and scale, and how much more the last ones get.
constexpr float SWARM_SPEED = 100.0f;
constexpr float SWARM_SPEED_GROWTH = 200.0f;
constexpr float SWARM_SCALE = 0.25f;
constexpr float SWARM_SCALE_GROWTH = 1.25f;
// They come in turned up to an eighth of a turn either way from facing left.
constexpr float SWARM_ROLL_SPREAD = PI / 2;

// The same distance as the end of the ship's last leg, 9 halves of the width. Change both
// together, or the ship no longer stops in the middle of the view.
Vector3f cameraStop() { return ContextCutscene::across(9.0f); }
Vector3f swarmView() { return ContextCutscene::across(10.0f); }

// The ship's second leg ends at 8 halves at IMPACT, which is also where and when the fall ends.
// dropMeteor stands before fall in the list because both start at FALL_START and fall needs the
// meteor to exist.
const CutsceneScript meteorScript(
    u"CutsceneMeteor",
    {
        CutsceneScript::camera(
            0.001, [] { return ContextCutscene::across(4.0f); }, 1, 4.0),
        CutsceneShipScene::shipAcross<-2.0f, 4.0f, 6, 0.001, 4.001>(),
        CutsceneScript::camera(
            4.001, [] { return ContextCutscene::across(8.0f); }, 1, 4.0),
        CutsceneShipScene::shipAcross<4.0f, 8.0f, 1, 4.001, CutsceneMeteor::IMPACT>(),
        CutsceneScript::call<&CutsceneMeteor::dropMeteor>(CutsceneMeteor::FALL_START, u"dropMeteor"),
        CutsceneScript::during<&CutsceneMeteor::fall>(CutsceneMeteor::FALL_START, CutsceneMeteor::IMPACT, u"fall"),
        CutsceneScript::call<&CutsceneMeteor::impact>(CutsceneMeteor::IMPACT, u"impact"),
        CutsceneShipScene::shipAcross<8.0f, 9.0f, 3, CutsceneMeteor::IMPACT, 10.001>(),
        CutsceneScript::bubble(10.001, CUTSCENEMETEORS1, 2.0),
        CutsceneScript::bubble(12.001, CUTSCENEMETEORS2, 5.0),
        CutsceneScript::bubble(17.001, CUTSCENEMETEORS3, 3.0),
        CutsceneScript::call<&CutsceneMeteor::shake>(19.001, u"shake"),
        CutsceneScript::say(20.001, CUTSCENEMETEORS4, 3.0),
        CutsceneScript::bubble(23.001, CUTSCENEMETEORS5, 2.0),
        CutsceneScript::say(25.001, CUTSCENEMETEORS6, 3.0),
        CutsceneScript::say(29.001, CUTSCENEMETEORS7, 3.0),
        CutsceneScript::camera(30.001, &swarmView, 6, 4.0),
        CutsceneScript::call<&CutsceneMeteor::releaseSwarm>(32.001, u"releaseSwarm"),
        CutsceneScript::camera(32.001, &swarmView, 6, 4.0),
        CutsceneScript::call<&CutsceneMeteor::shake>(35.001, u"shake"),
        CutsceneScript::say(35.001, CUTSCENEMETEORS8, 3.0),
        CutsceneScript::fadeOut(37.001),
        CutsceneScript::musicOut(37.001),
        CutsceneScript::end(39.001),
    });

}  // namespace

// The angles are 202.5, 247.5 and 292.5 degrees, 45 apart. Their sines are negative, so each
// fragment flies downwards, the first two to the left and the third to the right.
const CutsceneMeteor::Fragment CutsceneMeteor::FRAGMENTS[3] = {
    {9 * PI / 8, 0.35f},
    {11 * PI / 8, 0.55f},
    {13 * PI / 8, 0.3f},
};

CutsceneMeteor::CutsceneMeteor() {
  script = &meteorScript;
  actorLayer->addChild(new Starfield(false));
  // Has to come before the heading is set, which goes through the ship pointer.
  addShip();
  ship->heading = 0.0f;
}

// The meteor gets no velocity of its own because fall sets its position directly. The origin is
// only a placeholder until then.
void CutsceneMeteor::dropMeteor() {
  meteor = new CutsceneLavaAsteroid(0.0f, 0.0f, 0.0f, Vector3f());
  meteor->setRoll(PI);
  actorLayer->addChild(meteor);
}

// The time is turned into a share of the fall, for example 0.5 at 7.001 s. The start lies 2 halves
// of the height up, a full half above the top edge.
void CutsceneMeteor::fall(double total, double) {
  const auto t = static_cast<float>((total - FALL_START) / (IMPACT - FALL_START));
  meteor->setPosition(
      between(Vector3f(halfWidths(FALL_FROM_X), halfHeights(FALL_FROM_Y), 0.0f), across(FALL_TO_X), t, 1));
}

void CutsceneMeteor::impact() {
  const Vector3f at = meteor->position;
  for (const Fragment& f : FRAGMENTS) {
    // For the first fragment this gives about (-92, -38) units per second.
    const Vector3f velocity(FRAGMENT_SPEED * std::cos(f.angle), FRAGMENT_SPEED * std::sin(f.angle), 0.0f);
    auto* fragment = new CutsceneLavaAsteroid(at.x, at.y, at.z, velocity);
    fragment->setRoll(f.angle);
    fragment->setScale2D(f.scale);
    actorLayer->addChild(fragment);
  }
  // The actor is only marked here, not destroyed on the spot. Clearing the pointer ends the
  // scene's hold on it, so nothing may use the meteor after this cue.
  meteor->bDeleted = true;
  meteor = nullptr;

  const Vector3f& blast = ship->position;
  actorLayer->addChild(
      new ExplosionBurst(5, blast.x, blast.y, blast.z, 10.0f, 50.0f, 0.0f, 2 * PI, 1.5f, 3.0f, WHITE, 1.0, 2.0));
  playSound(u"bonk");
  playSound(u"rock1");
  // Two seconds from 8.001 s ends at 10.001 s, together with the ship's last leg and with the same
  // curve number, 3.
  addCameraMove(cameraStop(), 3, 2.0);
  // Idle thrust suits the slower leg: one half of the width in 2 s, after four in 4 s.
  ship->thrust.setTarget(IDLE, 0.0f);
}

// The casts keep this from being an integer division, which would give 0 for each i below 50.
// Asteroid 25 gets 0.5, and 50 to 74 are held at 1.
float CutsceneMeteor::swarmShare(std::int32_t i) {
  return std::clamp(static_cast<float>(i) / static_cast<float>(SWARM_RAMP), 0.0f, 1.0f);
}

// Expects p from 0 to 1 and does not clamp it. At p = 0.5 the speed is 200 and the scale 0.875; at
// 1 they are 300 and 1.5.
float CutsceneMeteor::swarmSpeed(float p) { return SWARM_SPEED + SWARM_SPEED_GROWTH * p; }

float CutsceneMeteor::swarmScale(float p) { return SWARM_SCALE + SWARM_SCALE_GROWTH * p; }

// The whole swarm is made in one call; the asteroids arrive spread out because their distances and
// speeds differ.
void CutsceneMeteor::releaseSwarm() {
  // From -H/2 (the height halved towards 0) to H/2.
  const auto top = static_cast<float>(screenHalfHeight());
  const float bottom = -top;
  for (std::int32_t i = 0; i < SWARM; ++i) {
    const float p = swarmShare(i);
    const float y = bottom + (top - bottom) * localRandomFraction();
    // With the camera settled at 10 halves, the view's right edge is at 11, so a start at 11.1 or
    // more is out of sight. For p = 0.5 the band is 1.25 to 3.25 beyond that, giving x between
    // 12.35 and 14.35 halves.
    const float nearest = halfWidths(SWARM_NEAR * p);
    const float farthest = halfWidths(SWARM_FAR + SWARM_FAR_GROWTH * p);
    const float x = halfWidths(SWARM_X) + nearest + (farthest - nearest) * localRandomFraction();
    auto* asteroid = new CutsceneLavaAsteroid(x, y, 0.0f, Vector3f(-swarmSpeed(p), 0.0f, 0.0f));
    // A fraction of 0 gives 3/4 PI and 0.5 gives PI. The roll only turns the picture; the velocity
    // stays straight to the left.
    asteroid->setRoll(PI - SWARM_ROLL_SPREAD / 2 + localRandomFraction() * SWARM_ROLL_SPREAD);
    asteroid->setScale2D(swarmScale(p));
    actorLayer->addChild(asteroid);
  }
}

void CutsceneMeteor::shake() { shakeCamera(SHAKE_AMPLITUDE, SHAKE_SECONDS); }
