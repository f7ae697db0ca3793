/*
 * Stages the attack on the ship as a chain of timed actions. The constructor builds the actors;
 * the cue table then calls the member functions, some once and some in each frame of a time span.
 * The actions hand state on through the actor pointers: the pan is placed relative to the ship and
 * the big beam relative to the pan, so the ship has to move first. The pan and the big beam exist
 * for part of the scene only, which ties the pushing actions to their time spans.
 */
#include "effects/cutscene/CutsceneBlackHole.h"

#include <numbers>

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneBlackHoleActor.h"
#include "effects/cutscene/CutsceneFryingPan.h"
#include "effects/cutscene/CutsceneGrennoxStar.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "effects/cutscene/CutsceneTaperBeam.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float STATION_HALF_WIDTHS = -0.5f;
constexpr float SIGN_HALF_WIDTHS = -0.1f;
constexpr float SHIP_START_HALF_WIDTHS = 0.5f;
// The pan's place behind the ship: it appears at the ship, slides 75 units behind it, and the
// beam pushes it up to 15 units behind.
const Vector3f PAN_DRAWN(-75.0f, 0.0f, 0.0f);
const Vector3f PAN_PUSHING(-15.0f, 0.0f, 0.0f);
// These times serve both the cues and the formulas that turn the clock into t. The spans have to
// agree: 24.3 + 5 is the 29.3 at which the hole opens, and the literals 34.3 and 40.3 in the table
// are HOLE_START + PUSH_SECONDS and SWALLOW_START + SWALLOW_SECONDS. Changing one alone would end
// a move early or leave it standing.
constexpr double PAN_START = 21.3;
constexpr double PUSH_START = 24.3;
constexpr double PUSH_SECONDS = 5.0;
constexpr double HOLE_START = 29.3;
constexpr double SWALLOW_START = 37.3;
constexpr double SWALLOW_SECONDS = 3.0;
constexpr float SWALLOW_TURNS = 3.5f;

Vector3f beamTarget() { return Vector3f(0.0f, CutsceneBlackHole::SHIP_Y, 0.0f); }

// Makes a plain callback out of an index into BEAMS, so N must be 0 to 4. The cast is unchecked:
// the table may be run by a CutsceneBlackHole only.
template <int N>
void fire(ContextCutscene& s) {
  static_cast<CutsceneBlackHole&>(s).fireBeam(CutsceneBlackHole::BEAMS[N]);
}

const CutsceneScript blackHoleScript(
    u"CutsceneBlackHole",
    {
        CutsceneScript::everyFrame<&CutsceneBlackHole::placeSign>(u"placeSign"),
        CutsceneScript::call<&CutsceneBlackHole::aimDish>(1.0, u"aimDish"),
        CutsceneScript::bubble(3.0, CUTSCENEINTRO4X1, 3.0),
        CutsceneScript::bubble(7.0, CUTSCENEINTRO4X2, 3.0),
        CutsceneScript::call<&CutsceneBlackHole::chargeDish>(11.0, u"chargeDish"),
        CutsceneScript::say(11.0, CUTSCENEINTRO4X3, 3.0),
        CutsceneScript::sound(14.0, u"yolkBeamCharge"),
        CutsceneScript::call(15.3, u"beam", &fire<0>),
        CutsceneScript::call<&CutsceneBlackHole::startBeamVoice>(15.3, u"startBeamVoice"),
        CutsceneScript::call(16.3, u"beam", &fire<1>),
        CutsceneScript::call(17.3, u"beam", &fire<2>),
        CutsceneScript::call(18.3, u"beam", &fire<3>),
        CutsceneScript::call(19.3, u"beam", &fire<4>),
        CutsceneScript::say(19.3, CUTSCENEINTRO4X4, 2.0),
        CutsceneScript::sound(PAN_START, u"loseClothing"),
        CutsceneScript::during<&CutsceneBlackHole::drawPan>(PAN_START, 21.8, u"drawPan"),
        CutsceneScript::call<&CutsceneBlackHole::fireBigBeam>(23.3, u"fireBigBeam"),
        CutsceneScript::camera(
            PUSH_START, [] { return ContextCutscene::across(1.5f); }, 6, 5.0),
        CutsceneScript::during<&CutsceneBlackHole::pushShip>(PUSH_START, HOLE_START, u"pushShip"),
        CutsceneScript::say(25.3, CUTSCENEINTRO4X5, 3.0),
        CutsceneScript::call<&CutsceneBlackHole::openHole>(HOLE_START, u"openHole"),
        CutsceneScript::say(HOLE_START, CUTSCENEINTRO4X6, 3.0),
        CutsceneScript::during<&CutsceneBlackHole::pushIntoHole>(HOLE_START, 34.3, u"pushIntoHole"),
        CutsceneScript::say(33.3, CUTSCENEINTRO4X7, 3.0),
        CutsceneScript::call<&CutsceneBlackHole::endBigBeam>(35.3, u"endBigBeam"),
        CutsceneScript::say(SWALLOW_START, CUTSCENEINTRO4X8, 3.0),
        CutsceneScript::during<&CutsceneBlackHole::swallowShip>(SWALLOW_START, 40.3, u"swallowShip"),
        CutsceneScript::fadeOut(41.3),
        CutsceneScript::musicOut(41.3),
        CutsceneScript::end(43.3),
    });

}  // namespace

// The frequency climbs by 0.1 from beam to beam and stays below BIG_BEAM_FREQUENCY, so the big
// beam continues the rise.
const CutsceneBlackHole::Beam CutsceneBlackHole::BEAMS[5] = {
    {115.0f, 115.0f, 0.5f}, {103.0f, 44.0f, 0.6f}, {42.0f, 166.0f, 0.7f}, {11.0f, 50.0f, 0.8f}, {-25.0f, 130.0f, 0.9f},
};

CutsceneBlackHole::CutsceneBlackHole() : beamVoice(findSound(u"yolkBeamSound")) {
  music = findSoundStream(u"musicYolk");
  script = &blackHoleScript;
  actorLayer->addChild(new Starfield(false));

  // The call also fills in `sign`, which placeSign uses in every frame.
  grennoxStar = CutsceneGrennoxStar::addWithSign(*actorLayer, halfWidths(STATION_HALF_WIDTHS), sign);

  fryingPan = new CutsceneFryingPan;
  fryingPan->setRoll(PI / 2);
  // Zero size keeps the pan unseen until drawPan scales it up. It is added ahead of the ship, so
  // the ship is drawn over it.
  fryingPan->setScale(0.0f, 0.0f, 1.0f);
  actorLayer->addChild(fryingPan);

  ship = new CutsceneSpaceship;
  ship->heading = PI;
  ship->setPosition(halfWidths(SHIP_START_HALF_WIDTHS), SHIP_Y, 0.0f);
  ship->thrust.set(CutsceneSpaceship::IDLE_THRUST);
  actorLayer->addChild(ship);
  speaker = ship;
}

CutsceneBlackHole::~CutsceneBlackHole() { beamVoice.stop(); }

void CutsceneBlackHole::placeSign(double total, double) {
  sign->setPosition(CutsceneGrennoxStar::signPosition(halfWidths(SIGN_HALF_WIDTHS), total));
}

void CutsceneBlackHole::aimDish() { grennoxStar->dishOffset.setTarget(-30.0f, 55.0f, 0.0f); }

void CutsceneBlackHole::chargeDish() { grennoxStar->charge.setTarget(1.0f, 0.0f); }

void CutsceneBlackHole::startBeamVoice() { beamVoice.play(); }

void CutsceneBlackHole::fireBeam(const Beam& beam) {
  auto* strip = new CutsceneTaperBeam;
  // The ends are fixed when the beam is fired, from the station's position at that moment. The
  // strip is not remembered here; the actor layer keeps it.
  strip->setEnds(grennoxStar->position + Vector3f(beam.x, beam.y, 0.0f), beamTarget());
  actorLayer->addChild(strip);
  beamVoice.setFrequency(beam.frequency);
}

// The factor 2 stretches the half second of the cue to t from 0 to 1: at 21.55 s t is 0.5 and the
// pan has half its size.
void CutsceneBlackHole::drawPan(double total, double) {
  const float t = (static_cast<float>(total) - static_cast<float>(PAN_START)) * 2.0f;
  fryingPan->setPosition(ship->position + between(Vector3f(), PAN_DRAWN, t, 3));
  fryingPan->setScale(t, t, 1.0f);
}

// Creates the beam that pushShip and pushIntoHole move, so it has to come before both. It also
// comes after drawPan is done, when the pan has reached its place and full size.
void CutsceneBlackHole::fireBigBeam() {
  bigBeam = new CutsceneTaperBeam;
  bigBeam->widthFactor = BIG_BEAM_WIDTH;
  bigBeam->setEnds(beamTarget(), fryingPan->position);
  actorLayer->addChild(bigBeam);
  beamVoice.setFrequency(BIG_BEAM_FREQUENCY);
}

// The ship goes from 0.5 to 1 half-width while the pan closes its gap from 75 to 15 units. With a
// half-width of 400 the ship moves from 200 to 400 and the pan from 125 to 385, so the pan gains
// on the ship as both move right.
void CutsceneBlackHole::pushShip(double total, double) {
  const auto t = static_cast<float>((total - PUSH_START) / PUSH_SECONDS);
  ship->setPosition(between(Vector3f(halfWidths(SHIP_START_HALF_WIDTHS), SHIP_Y, 0.0f),
                            Vector3f(halfWidths(1.0f), SHIP_Y, 0.0f), t, 2));
  fryingPan->setPosition(ship->position + between(PAN_DRAWN, PAN_PUSHING, t, 1));
  bigBeam->setEnds(beamTarget(), fryingPan->position);
}

// Takes over exactly where pushShip stops, at 1 half-width with a gap of 15, so there is no jump.
// The gap now stays fixed, and the ship stops at 2 half-widths, the place of the hole.
void CutsceneBlackHole::pushIntoHole(double total, double) {
  const auto t = static_cast<float>((total - HOLE_START) / PUSH_SECONDS);
  ship->setPosition(between(Vector3f(halfWidths(1.0f), SHIP_Y, 0.0f), Vector3f(halfWidths(2.0f), SHIP_Y, 0.0f), t, 1));
  fryingPan->setPosition(ship->position + PAN_PUSHING);
  bigBeam->setEnds(beamTarget(), fryingPan->position);
}

// Inserted before the ship instead of appended, since children are drawn in list order and the
// hole would otherwise cover the ship.
void CutsceneBlackHole::openHole() {
  actorLayer->insertChildBefore(new CutsceneBlackHoleActor(halfWidths(2.0f), SHIP_Y, 0.0f), ship);
}

// Marks both actors as deleted and clears the pointers, so nothing can reach them once they are
// gone. No action that uses them may be scheduled after this; pushIntoHole ends a second earlier.
void CutsceneBlackHole::endBigBeam() {
  fryingPan->bDeleted = bigBeam->bDeleted = true;
  fryingPan = nullptr;
  bigBeam = nullptr;
  beamVoice.stop();
}

// The heading starts at PI, where the pushes left it, and ends at 8 PI, so the ship points right
// when its size reaches 0. Halfway, at 38.8 s, the heading is 4.5 PI and the scale 0.5.
void CutsceneBlackHole::swallowShip(double total, double) {
  const auto t = static_cast<float>((total - SWALLOW_START) / SWALLOW_SECONDS);
  ship->heading = PI + 2.0f * SWALLOW_TURNS * PI * t;
  ship->setScale(1.0f - t, 1.0f - t, 1.0f);
}
