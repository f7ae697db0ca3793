/*
 * Runs the scene from one timed script in which the ship's moves join end to end: each shipAcross
 * starts at the value where the one before stopped, from -2 through 4, 8 and 10 to 12. The camera
 * follows with its own entries as far as 10, so the last leg carries the ship away from it. Three
 * actions add what the script can't express as a plain move: releasing the comets, spinning the
 * ship and setting it straight.
 */
#include "effects/cutscene/CutsceneComets.h"

#include <numbers>

#include "core/LocalRandom.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneComet.h"
#include "generated/TextKey.h"
#include "render/BlenderCamera.h"
#include "render/InterpolatedValue.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float IDLE = CutsceneSpaceship::IDLE_THRUST;
constexpr float FULL = CutsceneSpaceship::FULL_THRUST;

// The spin and the ship's move from 8 to 10 share SPIN_START and SPIN_END, but the camera move and
// the idle thrust beside them use a literal 8.001. Shifting the spin means changing those as well.
const CutsceneScript cometsScript(
    u"CutsceneComets",
    {
        CutsceneScript::camera(
            0.001, [] { return ContextCutscene::across(4.0f); }, 1, 4.0),
        CutsceneShipScene::shipAcross<-2.0f, 4.0f, 6, 0.001, 4.001>(),
        CutsceneScript::camera(
            4.001, [] { return ContextCutscene::across(8.0f); }, 1, 4.0),
        CutsceneShipScene::shipAcross<4.0f, 8.0f, 1, 4.001, 8.001>(),
        CutsceneScript::call<&CutsceneComets::releaseComets>(6.001, u"releaseComets"),
        CutsceneScript::sound(6.001, u"cometWhoosh"),
        CutsceneScript::camera(
            8.001, [] { return ContextCutscene::across(10.0f); }, 3, 4.0),
        CutsceneShipScene::thrustTo<IDLE>(8.001),
        CutsceneShipScene::shipAcross<8.0f, 10.0f, 3, CutsceneComets::SPIN_START, CutsceneComets::SPIN_END>(),
        CutsceneScript::during<&CutsceneComets::spin>(CutsceneComets::SPIN_START, CutsceneComets::SPIN_END, u"spin"),
        CutsceneScript::bubble(13.001, CUTSCENECOMETS1, 3.0),
        CutsceneScript::say(17.001, CUTSCENECOMETS2, 3.0),
        CutsceneScript::say(21.001, CUTSCENECOMETS3, 3.0),
        CutsceneScript::bubble(25.001, CUTSCENECOMETS4, 2.0),
        CutsceneScript::say(28.001, CUTSCENECOMETS5, 1.0),
        CutsceneScript::say(30.001, CUTSCENECOMETS6, 3.0),
        CutsceneScript::bubble(34.001, CUTSCENECOMETS7, 2.0),
        CutsceneScript::say(37.001, CUTSCENECOMETS8, 4.0),
        CutsceneScript::say(41.001, CUTSCENECOMETS9, 4.0),
        CutsceneScript::say(46.001, CUTSCENECOMETS10, 4.0),
        CutsceneScript::bubble(51.001, CUTSCENECOMETS11, 3.0),
        CutsceneScript::say(55.001, CUTSCENECOMETS12, 3.0),
        CutsceneScript::say(61.001, CUTSCENECOMETS13, 4.0),
        CutsceneScript::bubble(66.001, CUTSCENECOMETS14, 2.0),
        CutsceneScript::say(69.001, CUTSCENECOMETS15, 4.0),
        CutsceneScript::say(74.001, CUTSCENECOMETS16, 3.0),
        CutsceneScript::bubble(78.001, CUTSCENECOMETS17, 3.0),
        CutsceneShipScene::thrustTo<FULL>(82.001),
        CutsceneScript::call<&CutsceneComets::straighten>(82.001, u"straighten"),
        CutsceneShipScene::shipAcross<10.0f, 12.0f, 2, 82.001, 84.001>(),
        CutsceneScript::fadeOut(85.001),
        CutsceneScript::musicOut(85.001),
        CutsceneScript::end(87.001),
    });

}  // namespace

CutsceneComets::CutsceneComets() {
  script = &cometsScript;
  actorLayer->addChild(new Starfield(false));
  addShip();
  ship->heading = 0.0f;
}

// Reads the view's left edge at the moment of the call, as the camera is still moving then. The
// comets start 100, 200, 300 and 400 units behind it. No pointers are kept, because each comet
// marks itself deleted after crossing.
void CutsceneComets::releaseComets() {
  const float left = getBlenderCamera()->getViewRect(0.0f).left;
  for (std::int32_t i = 0; i < COMETS; ++i) {
    const float y = COMET_SPREAD * localRandomFraction() - COMET_SPREAD / 2;
    auto* comet =
        new CutsceneComet(left - COMET_SPACING * static_cast<float>(i + 1), y, 0.0f, 0.0f, halfWidths(COMET_SPEED));
    // Scales run 0.5, 0.417, 0.333, 0.25. The divisor is COMETS - 1, so there must be at least two
    // comets.
    comet->setScale2D(COMET_SCALE - COMET_SHRINK * static_cast<float>(i) / (COMETS - 1));
    actorLayer->addChild(comet);
  }
}

// Sets the heading from the scene's time instead of adding to it, so the frame rate doesn't change
// the number of turns.
void CutsceneComets::spin(double total, double) {
  const auto f = static_cast<float>((total - SPIN_START) / (SPIN_END - SPIN_START));
  const float s = InterpolatedValue::interpolate(6, 0.0f, 1.0f, f);
  // The squared remainder slows the end of the spin: at s = 0.5 the ship has already made 2.25 of
  // its three turns.
  ship->heading = SPIN_TURNS * TWO_PI * (1.0f - (1.0f - s) * (1.0f - s));
}

// Three whole turns already face right; this replaces the accumulated angle with a plain zero.
void CutsceneComets::straighten() { ship->heading = 0.0f; }
