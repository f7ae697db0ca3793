/*
 * Runs a delivery that turns into an ambush, with timed cues for the events and two per-frame
 * actions for the sign and the saucer. The station and the sign stay for the whole scene, while
 * the saucer and the beams hang under one holder, effects, so that clearEffects can remove them
 * together. The saucer pointer is valid only from callSaucer to clearEffects: moveSaucer checks
 * it, but shootDown does not and must run between the two. The beam voice is one channel that each
 * shot retunes.
 */
#include "effects/cutscene/CutscenePizza.h"

#include <cmath>
#include <numbers>

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneSaucer.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "frontend/WidgetHelpers.h"
#include "generated/TextKey.h"
#include "player/GameObject.h"
#include "render/ExplosionBurst.h"
#include "render/FlareBurst.h"
#include "render/NamedResources.h"
#include "render/SmokeBurst.h"

namespace {

constexpr float FULL_TURN = 2.0f * std::numbers::pi_v<float>;
constexpr float STATION_X = 4.5f;
constexpr float SIGN_X = 4.1f;
constexpr float SIGN_DROP = 0.75f;  // halves of the screen's height below the middle
constexpr float SIGN_BOB = 4.0f;
constexpr float CAMERA_X = 4.0f;
constexpr double CAMERA_SECONDS = 20.0;
constexpr std::int32_t CAMERA_CURVE = 3;
constexpr std::int32_t ARRIVAL_CURVE = 3;
constexpr std::int32_t FLIGHT_CURVE = 2;
constexpr float FLIGHT_PACE = 0.5f;  // of the way per second

// The explosion: on High detail smoke and a flare first, then always the fireballs.
constexpr UColor WHITE{0xffffffffu};
constexpr UColor DEFAULT_FLARE{0u};

// Turns a beam's index into a plain function that a cue can hold. The cast relies on this script
// being given to no scene but CutscenePizza. BEAMS is read only when the cue runs, so it can be
// defined further down.
template <int N>
void fire(ContextCutscene& s) {
  static_cast<CutscenePizza&>(s).fireBeam(CutscenePizza::BEAMS[N]);
}

// At 42.3 s the first beam is listed before startBeamVoice, so the voice's frequency is already
// 0.5 when it starts. The shots then come a second apart up to the big one at 47.3 s. The saucer's
// bubbles must end before clearEffects drops the speaker; the last one ends at 45.3 s.
const CutsceneScript pizzaScript(
    u"CutscenePizza", {
                          CutsceneScript::everyFrame<&CutscenePizza::placeSign>(u"placeSign"),
                          CutsceneScript::say(2.0, CUTSCENEMEANWHILE1X1, 3.0),
                          CutsceneScript::say(6.0, CUTSCENEMEANWHILE1X2, 3.0),
                          CutsceneScript::call<&CutscenePizza::callSaucer>(CutscenePizza::ARRIVAL_START, u"callSaucer"),
                          CutsceneScript::everyFrame<&CutscenePizza::moveSaucer>(u"moveSaucer"),
                          CutsceneScript::sound(25.0, u"doorBell"),
                          CutsceneScript::bubble(27.0, CUTSCENEMEANWHILE1X3, 3.0, true),
                          CutsceneScript::call<&CutscenePizza::raiseDish>(30.0, u"raiseDish"),
                          CutsceneScript::call<&CutscenePizza::lowerDish>(31.0, u"lowerDish"),
                          CutsceneScript::bubble(34.0, CUTSCENEMEANWHILE1X4, 5.0, true),
                          CutsceneScript::call<&CutscenePizza::chargeDish>(40.0, u"chargeDish"),
                          CutsceneScript::sound(41.0, u"yolkBeamCharge"),
                          CutsceneScript::call(42.3, u"beam", &fire<0>),
                          CutsceneScript::call<&CutscenePizza::startBeamVoice>(42.3, u"startBeamVoice"),
                          CutsceneScript::bubble(42.3, CUTSCENEMEANWHILE1X5, 3.0, true),
                          CutsceneScript::call(43.3, u"beam", &fire<1>),
                          CutsceneScript::call(44.3, u"beam", &fire<2>),
                          CutsceneScript::call(CutscenePizza::FLIGHT_START, u"beam", &fire<3>),
                          CutsceneScript::call<&CutscenePizza::flee>(CutscenePizza::FLIGHT_START, u"flee"),
                          CutsceneScript::call(46.3, u"beam", &fire<4>),
                          CutsceneScript::call<&CutscenePizza::shootDown>(CutscenePizza::FLIGHT_END, u"shootDown"),
                          CutsceneScript::call<&CutscenePizza::clearEffects>(47.8, u"clearEffects"),
                          CutsceneScript::call<&CutscenePizza::dischargeDish>(49.8, u"dischargeDish"),
                          CutsceneScript::say(51.8, CUTSCENEMEANWHILE1X6, 3.0),
                          CutsceneScript::fadeOut(55.8),
                          CutsceneScript::musicOut(55.8),
                          CutsceneScript::end(57.8),
                      });

}  // namespace

// The committee's five beams, from the other side: the station here faces left.
const CutscenePizza::Beam CutscenePizza::BEAMS[5] = {
    {-115.0f, 115.0f, 0.5f}, {-103.0f, 44.0f, 0.6f}, {-42.0f, 166.0f, 0.7f},
    {-11.0f, 50.0f, 0.8f},   {25.0f, 130.0f, 0.9f},
};

CutscenePizza::CutscenePizza() : beamVoice(findSound(u"yolkBeamSound")) {
  script = &pizzaScript;
  actorLayer->addChild(new Starfield(false));

  grennoxStar = new CutsceneGrennoxStar(0);
  grennoxStar->setPosition(halfWidths(STATION_X), 0.0f, 0.0f);
  actorLayer->addChild(grennoxStar);

  sign = new Renderable;
  sign->setSkin(findSkin(u"underConstruction:0"));
  // The negative x scale mirrors the sign.
  sign->setScale(-1.0f, 1.0f, 1.0f);
  actorLayer->addChild(sign);

  // The holder is never moved, so places inside it match those on the actor layer. Shifting it
  // would pull the beams away from the station, whose position they start from.
  effects = new XafBase;
  actorLayer->addChild(effects);

  addCameraMove(across(CAMERA_X), CAMERA_CURVE, CAMERA_SECONDS);
}

CutscenePizza::~CutscenePizza() { beamVoice.stop(); }

Vector3f CutscenePizza::focus() { return Vector3f(halfWidths(FOCUS_X), FOCUS_Y, 0.0f); }

Vector3f CutscenePizza::saucerAt(float halfWidthsRight) {
  return Vector3f(ContextCutscene::halfWidths(halfWidthsRight), SAUCER_Y, 0.0f);
}

void CutscenePizza::placeSign(double total, double) {
  // The cosine swings the sign 4 units either way around its resting height.
  sign->setPosition(halfWidths(SIGN_X), SIGN_BOB * static_cast<float>(std::cos(total)) - halfHeights(SIGN_DROP), 0.0f);
}

void CutscenePizza::moveSaucer(double total, double) {
  // This runs every frame, also before the saucer is made and after it is gone.
  if (!saucer) return;
  if (total >= ARRIVAL_START && total <= ARRIVAL_END) {
    // Halfway through the arrival, at 22.5 s, t is 0.5. Between the two windows nothing moves the
    // saucer, so it waits at the door where the last frame left it.
    const auto t = static_cast<float>((total - ARRIVAL_START) / (ARRIVAL_END - ARRIVAL_START));
    saucer->setPosition(between(saucerAt(SAUCER_FROM), saucerAt(SAUCER_AT_DOOR), t, ARRIVAL_CURVE));
  }
  if (total >= FLIGHT_START && total <= FLIGHT_END) {
    // The pace of 0.5 fits a flight of exactly 2 s: 2 * 0.5 = 1. Unlike the arrival, it does not
    // follow from the window, so a change to FLIGHT_START or FLIGHT_END needs a matching
    // FLIGHT_PACE.
    const auto t = static_cast<float>((total - FLIGHT_START) * FLIGHT_PACE);
    saucer->setPosition(between(saucerAt(SAUCER_AT_DOOR), saucerAt(SAUCER_SHOT), t, FLIGHT_CURVE));
  }
}

// Only creates the saucer and makes it the speaker; moveSaucer gives it its place.
void CutscenePizza::callSaucer() {
  saucer = new CutsceneSaucer;
  effects->addChild(saucer);
  speaker = saucer;
  GameObject::playPositionalSound(findSound(u"saucerEngine"), across(-1.0f), 0.0f, 0.0f);
}

void CutscenePizza::raiseDish() { grennoxStar->dishOffset.setTarget(-30.0f, 55.0f, 0.0f); }

void CutscenePizza::lowerDish() { grennoxStar->dishOffset.setTarget(-46.0f, -75.0f, 0.0f); }

void CutscenePizza::chargeDish() { grennoxStar->charge.setTarget(1.0f, 0.0f); }

// The charge is held from 40 s until this cue at 49.8 s, two seconds after the beams are removed.
void CutscenePizza::dischargeDish() { grennoxStar->charge.setTarget(0.0f, 0.0f); }

// The beam's offset is added to the station's position, so the beams would follow a moved station,
// but the focus is fixed separately. The frequency is set with each shot and climbs from 0.5 to
// 0.9 over the five.
void CutscenePizza::fireBeam(const Beam& beam) {
  auto* strip = new CutsceneTaperBeam;
  strip->setEnds(grennoxStar->position + Vector3f(beam.x, beam.y, 0.0f), focus());
  effects->addChild(strip);
  beamVoice.setFrequency(beam.frequency);
}

void CutscenePizza::startBeamVoice() { beamVoice.play(); }

// Only the sound; the movement comes from moveSaucer, whose second window opens at the same time.
void CutscenePizza::flee() { playSoundAtFrequency(u"saucerEngine", FLEEING_ENGINE_FREQUENCY); }

void CutscenePizza::shootDown() {
  auto* bigBeam = new CutsceneTaperBeam;
  bigBeam->widthFactor = BIG_BEAM_WIDTH;
  // Starts where the five beams meet and ends at the last point of the flight, so it hits the
  // saucer only if SAUCER_SHOT serves both.
  bigBeam->setEnds(focus(), saucerAt(SAUCER_SHOT));
  effects->addChild(bigBeam);
  beamVoice.setFrequency(BIG_BEAM_FREQUENCY);

  // The blast uses the saucer's actual position. The reference stays good because the saucer is
  // not removed until clearEffects.
  const Vector3f& at = saucer->position;
  // The bursts go on the actor layer and not into effects, so clearEffects, half a second later,
  // does not cut them off.
  if (GameObject::isDetailHigh()) {
    actorLayer->addChild(
        new SmokeBurst(15, at.x, at.y, at.z, 50.0f, 150.0f, 0.0f, FULL_TURN, 2.0f, 4.0f, WHITE, 0.33, 0.5));
    actorLayer->addChild(
        new FlareBurst(20, at.x, at.y, at.z, 150.0f, 300.0f, 0.0f, FULL_TURN, DEFAULT_FLARE, 2.0f, 0.5));
  }
  actorLayer->addChild(
      new ExplosionBurst(10, at.x, at.y, at.z, 10.0f, 100.0f, 0.0f, FULL_TURN, 3.0f, 4.0f, WHITE, 0.4, 0.6));
  playSound(u"explosionPlayer");
  shakeCamera(SHAKE_AMPLITUDE, SHAKE_SECONDS);
}

// The loop takes the first child again each time and ends only when netDelete has unlinked them
// all. The cast holds because just saucers and beams are added to effects.
void CutscenePizza::clearEffects() {
  while (effects->firstChild) static_cast<XafBase*>(effects->firstChild)->netDelete();
  // The saucer went with the other children, so both pointers to it must be cleared; moveSaucer
  // tests this one on the next frame.
  saucer = nullptr;
  speaker = nullptr;
  beamVoice.stop();
}
