/*
 * Plays a scene whose actors come and go while it runs: the constructor adds only the starfield,
 * and script actions create the hole and the ship later. The order of the script therefore
 * matters, since the actions use those pointers without checking them: openHole must precede
 * closeHole, and launchShip must precede everything that moves or turns the ship. The motion
 * actions compute the ship's state from the scene's total time, not from the previous frame.
 */
#include "effects/cutscene/CutsceneFarSide.h"

#include <numbers>

#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneBlackHoleActor.h"
#include "effects/cutscene/CutsceneScript.h"
#include "effects/cutscene/CutsceneSpaceship.h"
#include "generated/TextKey.h"
#include "render/NamedResources.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float VOICE_FADE_SECONDS = 1.0f;
// The script writes the ends of the three motions as literals, 11, 48 and 53 s. Each must equal
// its start plus its seconds here, or the motion stops short of its goal or runs past it.
constexpr double EMERGE_START = 6.0;
constexpr double EMERGE_SECONDS = 5.0;
constexpr double AWAY_START = 45.0;
constexpr double AWAY_SECONDS = 3.0;
constexpr double BACK_START = 51.0;
constexpr double BACK_SECONDS = 2.0;

const CutsceneScript farSideScript(u"CutsceneFarSide",
                                   {
                                       CutsceneScript::call<&CutsceneFarSide::openHole>(3.0, u"openHole"),
                                       CutsceneScript::call<&CutsceneFarSide::launchShip>(EMERGE_START, u"launchShip"),
                                       CutsceneScript::camera(
                                           EMERGE_START, [] { return ContextCutscene::across(2.0f); }, 6, 5.0),
                                       CutsceneScript::during<&CutsceneFarSide::emerge>(EMERGE_START, 11.0, u"emerge"),
                                       CutsceneScript::call<&CutsceneFarSide::closeHole>(11.0, u"closeHole"),
                                       CutsceneScript::say(11.0, CUTSCENEINTRO6X1, 3.0),
                                       CutsceneScript::say(15.0, CUTSCENEINTRO6X2, 3.0),
                                       CutsceneScript::bubble(19.0, CUTSCENEINTRO6X3, 2.0),
                                       CutsceneScript::say(22.0, CUTSCENEINTRO6X4, 2.0),
                                       CutsceneScript::say(25.0, CUTSCENEINTRO6X5, 3.0),
                                       CutsceneScript::say(29.0, CUTSCENEINTRO6X6, 4.0),
                                       CutsceneScript::say(34.0, CUTSCENEINTRO6X7, 4.0),
                                       CutsceneScript::bubble(39.0, CUTSCENEINTRO6X8, 2.0),
                                       CutsceneScript::bubble(41.0, CUTSCENEINTRO6X9, 2.0),
                                       CutsceneScript::bubble(43.0, CUTSCENEINTRO6X10, 2.0),
                                       CutsceneScript::call<&CutsceneFarSide::fullThrust>(AWAY_START, u"fullThrust"),
                                       CutsceneScript::during<&CutsceneFarSide::flyAway>(AWAY_START, 48.0, u"flyAway"),
                                       CutsceneScript::say(47.0, CUTSCENEINTRO6X11, 3.0),
                                       CutsceneScript::call<&CutsceneFarSide::turnBack>(BACK_START, u"turnBack"),
                                       CutsceneScript::during<&CutsceneFarSide::flyBack>(BACK_START, 53.0, u"flyBack"),
                                       CutsceneScript::fadeOut(54.0),
                                       CutsceneScript::musicOut(54.0),
                                       CutsceneScript::end(56.0),
                                   });

}  // namespace

CutsceneFarSide::CutsceneFarSide() : plasmaVoice(findSound(u"plasmaMiss")) {
  script = &farSideScript;
  actorLayer->addChild(new Starfield(false));
}

CutsceneFarSide::~CutsceneFarSide() { plasmaVoice.stop(); }

void CutsceneFarSide::openHole() {
  hole = new CutsceneBlackHoleActor(0.0f, 0.0f, 0.0f);
  actorLayer->addChild(hole);
  plasmaVoice.setFrequency(PLASMA_FREQUENCY);
  // Silence is set at once, before the ramp and before play, so the voice starts inaudible and
  // rises over one second.
  plasmaVoice.setVolume(0.0f);
  plasmaVoice.setVolume(1.0f, VOICE_FADE_SECONDS);
  plasmaVoice.play();
}

// Listed before emerge at the same time, because emerge uses the ship on its first frame. The ship
// also becomes the speaker here, ahead of the first line at 11 s.
void CutsceneFarSide::launchShip() {
  ship = new CutsceneSpaceship;
  ship->heading = PI;
  ship->thrust.set(CutsceneSpaceship::IDLE_THRUST);
  actorLayer->addChild(ship);
  speaker = ship;
}

void CutsceneFarSide::emerge(double total, double) {
  const float u = (static_cast<float>(total) - static_cast<float>(EMERGE_START)) / static_cast<float>(EMERGE_SECONDS);
  // Fast at first, then easing out. Halfway through, k is 0.75: the ship has three quarters of its
  // size and 2.5 turns left to make.
  const float k = 1.0f - (1.0f - u) * (1.0f - u);
  ship->setPosition(between(Vector3f(), across(2.0f), u, 3));
  ship->setScale(k, k, 1.0f);
  // Counts up from minus ten turns to exactly zero, so the ship ends facing right whatever the
  // number of whole turns.
  ship->heading = TEN_TURNS * (k - 1.0f);
}

// The hole is only flagged for deletion, and the pointer is cleared so that nothing reaches it
// afterwards. The voice outlasts it by the one-second fade.
void CutsceneFarSide::closeHole() {
  hole->bDeleted = true;
  hole = nullptr;
  plasmaVoice.setVolume(0.0f, VOICE_FADE_SECONDS);
}

void CutsceneFarSide::fullThrust() { ship->thrust.setTarget(CutsceneSpaceship::FULL_THRUST, 0.0f); }

// Must come with the start of flyBack, which changes only the position and would otherwise move
// the ship tail first.
void CutsceneFarSide::turnBack() { ship->heading = PI; }

void CutsceneFarSide::flyAway(double total, double) {
  ship->setPosition(between(across(2.0f), across(4.0f), static_cast<float>((total - AWAY_START) / AWAY_SECONDS), 2));
}

// Covers twice the distance of flyAway in two seconds instead of three, ending where the ship
// first emerged.
void CutsceneFarSide::flyBack(double total, double) {
  ship->setPosition(between(across(4.0f), Vector3f(), static_cast<float>((total - BACK_START) / BACK_SECONDS), 2));
}
