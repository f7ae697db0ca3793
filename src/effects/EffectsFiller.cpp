/*
 * Builds the visual and sound effects that game code asks for and returns them under the base
 * types of the GameEffects interface, so callers need not know the concrete classes. The makers
 * pass their arguments to a constructor or set fields on the new object, and keep no pointer to it
 * here. Text takes a second path: the caller passes a made object back to a setter, which casts it
 * to its concrete class before calling setText. The class has no fields of its own, so one
 * instance, registered by the filler object, serves the whole program.
 */
#include "effects/EffectsFiller.h"

#include <cmath>

#include "core/ErrorManager.h"
#include "effects/BigFlare.h"
#include "effects/BonusPopup.h"
#include "effects/DangerZoneStrip.h"
#include "effects/EggBreak.h"
#include "effects/EggSplat.h"
#include "effects/Exhaust.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/FallingClothing.h"
#include "effects/Feather.h"
#include "effects/LaserBeam.h"
#include "effects/LightningBolt.h"
#include "effects/Messenger.h"
#include "effects/ParticleBurst.h"
#include "effects/PlasmaBeam.h"
#include "effects/SafeZoneStrip.h"
#include "effects/ShockwaveRing.h"
#include "effects/SoundEmitter.h"
#include "effects/SpeechBubble.h"
#include "effects/Starfield.h"
#include "effects/cutscene/CutsceneTable.h"
#include "net/NetRole.h"
#include "session/SystemMessageLog.h"

namespace {

// Objects in one file are initialised from top to bottom, so this one must stay above the filler
// that receives its address.
EffectsFiller effects;
const GameEffectsSeam::Filler filler(&effects);

}  // namespace

BonusNotice* EffectsFiller::makeBonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& name,
                                           const UString& line) {
  return new BonusPopup(colour, side, bNarrow, name, line);
}

void EffectsFiller::addSystemMessage(NetRole& client, const UString& text) {
  // The pointer cast gives null for a role that is not a SystemMessageLog. That is a normal case
  // here and the text is dropped, unlike in the text setters, which assert.
  if (auto* log = dynamic_cast<SystemMessageLog*>(&client)) log->addSystemMessage(text);
}

XafBase* EffectsFiller::makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) {
  auto* messenger = new Messenger;
  messenger->pFont = font;
  messenger->position = position;
  messenger->bAnimated = bAnimated;
  messenger->bRemoveWhenEmpty = bRemoveWhenEmpty;
  return messenger;
}

void EffectsFiller::setMessengerText(XafBase& messenger, const UString& text, double seconds) {
  auto* line = dynamic_cast<Messenger*>(&messenger);
  // An object of another class makes the cast null, and the next line would then call through a
  // null pointer.
  XAF_ASSERT(line != nullptr);
  line->setText(text, seconds);
}

Renderable* EffectsFiller::makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) {
  auto* bubble = new SpeechBubble(style);
  bubble->bRemoveWhenDone = bRemoveWhenDone;
  return bubble;
}

void EffectsFiller::setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) {
  auto* speech = dynamic_cast<SpeechBubble*>(&bubble);
  XAF_ASSERT(speech != nullptr);
  speech->setText(0.0f, text, seconds);
}

Renderable* EffectsFiller::makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind) {
  return new LaserBeam(origin, length, angle, kind);
}

Renderable* EffectsFiller::makeGreenLaserBeam(const Vector3f& origin, float length, float angle) {
  // Green beams come from LaserBeam's own factory, so there is no kind to pass.
  return LaserBeam::initGreen(origin, length, angle);
}

ChainStrip* EffectsFiller::makeLightningBolt() { return new LightningBolt(); }

ChainStrip* EffectsFiller::makePlasmaBeam() { return new PlasmaBeam(); }

ShotSoundEmitter* EffectsFiller::makeSoundEmitter() { return new SoundEmitter(); }

ShipExhaust* EffectsFiller::makeShipExhaust() { return new ExhaustSpaceship(); }

// Its particles begin with a rate of 0 and so never reach the end of a life and spawn; the caller
// must call resetParticles before the trail can run.
MissileExhaust* EffectsFiller::makeMissileExhaust() { return new Exhaust(); }

Renderable* EffectsFiller::makeWarningStrip(const Vector3f& position, float radius, bool bSafe) {
  // Truncation goes towards zero on both sides: 10.7 becomes 10 and -10.7 becomes -10, where floor
  // would give -11. z keeps its fraction.
  const Vector3f whole(std::trunc(position.x), std::trunc(position.y), position.z);
  if (bSafe) return new SafeZoneStrip(whole, radius);
  return new DangerZoneStrip(whole, radius);
}

XafBase* EffectsFiller::makeParticleBurst(std::int32_t count, const Vector3f& position, float rangeMin, float rangeMax,
                                          float direction, float spread, UColor colour, float rate) {
  // Four floats stand side by side here, so a swapped pair would still compile; keep the order in
  // step with the constructor.
  return new ParticleBurst(count, position, rangeMin, rangeMax, direction, spread, colour, rate);
}

Renderable* EffectsFiller::makeEggBreak(const Vector3f& position) { return new EggBreak(position); }

// The constructor already plays the splat sound, so make the splat at the moment it should be
// heard. At size 1 the frequency factor lies between 0.75 and 1.
Renderable* EffectsFiller::makeEggSplat(const Vector3f& position, float size) { return new EggSplat(position, size); }

Renderable* EffectsFiller::makeFeather(const Vector3f& position, float direction, float distance) {
  // The direction is an angle in radians: π/2 with a distance of 100 throws the feather towards a
  // point 100 units above the start.
  return new Feather(position, direction, distance);
}

Renderable* EffectsFiller::makeFallingClothing(Skin& skin, const Vector3f& position) {
  return new FallingClothing(skin, position);
}

Renderable* EffectsFiller::makeShockwaveRing(const Vector3f& position, UColor colour, float radius, double ringStart,
                                             double rate) {
  return new ShockwaveRing(position, colour, radius, ringStart, rate);
}

Renderable* EffectsFiller::makeBigFlare(const Vector3f& position, double rate) { return new BigFlare(position, rate); }

Renderable* EffectsFiller::makeStarfield(bool bHyperspace) { return new Starfield(bHyperspace); }

void EffectsFiller::appendScenes(std::int32_t stackType, XafBase& list) {
  CutsceneTable::appendScenes(stackType, list);
}
