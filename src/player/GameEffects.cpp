/*
 * Supplies the fallback side of the effects interface: every virtual entry ends in an error that
 * carries its own name, so an object filling the seam overrides just the entries it supports. A
 * caller fetches that object through get, passing the name of the entry it is about to use, and
 * then calls the entry on it. HUD bars take a separate path through a plain function pointer, so
 * they need no effects object at all.
 */
#include "player/GameEffects.h"

#include "core/ErrorManager.h"
#include "core/TextFormat.h"

namespace {

// An entry the filling object does not provide.
[[noreturn]] void notProvided(const char16_t* entry) {
  // The call must not come back, as the noreturn mark promises. That promise is also why the
  // entries below can have a return type and no return statement.
  ErrorManager::error(u"The game's effects do not provide %s.", entry);
}

}  // namespace

GameEffects& GameEffects::get(const char16_t* entry) {
  GameEffects* effects = GameEffectsSeam::get();
  // The name only fills the message and selects nothing, so a caller that passes the wrong one
  // still gets the object but a misleading error. The dereference below relies on this call not
  // returning.
  if (!effects) ErrorManager::error(u"Nothing provides the game's effects (%s).", entry);
  return *effects;
}

BonusNotice* GameEffects::makeBonusPopup(UColor, std::int32_t, bool, const UString&, const UString&) {
  notProvided(u"makeBonusPopup");
}

void GameEffects::addSystemMessage(NetRole&, const UString&) { notProvided(u"addSystemMessage"); }

void GameEffects::appendScenes(std::int32_t, XafBase&) { notProvided(u"appendScenes"); }

XafBase* GameEffects::makeMessenger(FontQuad*, const Vector3f&, bool, bool) { notProvided(u"makeMessenger"); }

void GameEffects::setMessengerText(XafBase&, const UString&, double) { notProvided(u"setMessengerText"); }

Renderable* GameEffects::makeSpeechBubble(std::int32_t, bool) { notProvided(u"makeSpeechBubble"); }

void GameEffects::setSpeechBubbleText(Renderable&, const UString&, double) { notProvided(u"setSpeechBubbleText"); }

Renderable* GameEffects::makeLaserBeam(const Vector3f&, float, float, std::int32_t) { notProvided(u"makeLaserBeam"); }

Renderable* GameEffects::makeGreenLaserBeam(const Vector3f&, float, float) { notProvided(u"makeGreenLaserBeam"); }

ChainStrip* GameEffects::makeLightningBolt() { notProvided(u"makeLightningBolt"); }

ChainStrip* GameEffects::makePlasmaBeam() { notProvided(u"makePlasmaBeam"); }

Renderable* GameEffects::makeShockwaveRing(const Vector3f&, UColor, float, double, double) {
  notProvided(u"makeShockwaveRing");
}

Renderable* GameEffects::makeBigFlare(const Vector3f&, double) { notProvided(u"makeBigFlare"); }

ShotSoundEmitter* GameEffects::makeSoundEmitter() { notProvided(u"makeSoundEmitter"); }

ShipExhaust* GameEffects::makeShipExhaust() { notProvided(u"makeShipExhaust"); }

MissileExhaust* GameEffects::makeMissileExhaust() { notProvided(u"makeMissileExhaust"); }

Renderable* GameEffects::makeWarningStrip(const Vector3f&, float, bool) { notProvided(u"makeWarningStrip"); }

XafBase* GameEffects::makeParticleBurst(std::int32_t, const Vector3f&, float, float, float, float, UColor, float) {
  notProvided(u"makeParticleBurst");
}

Renderable* GameEffects::makeEggBreak(const Vector3f&) { notProvided(u"makeEggBreak"); }

Renderable* GameEffects::makeEggSplat(const Vector3f&, float) { notProvided(u"makeEggSplat"); }

Renderable* GameEffects::makeFeather(const Vector3f&, float, float) { notProvided(u"makeFeather"); }

Renderable* GameEffects::makeFallingClothing(Skin&, const Vector3f&) { notProvided(u"makeFallingClothing"); }

Renderable* GameEffects::makeStarfield(bool) { notProvided(u"makeStarfield"); }

HudBar* GameEffects::makeHudBar(Texture* texture, std::int32_t backgroundSkin, std::int32_t fillSkin) {
  HudBarMaker maker = HudBarSeam::get();
  // Checked before the call through the pointer, which would otherwise jump through null. The skin
  // numbers, including a negative background, go to the maker unchanged.
  if (!maker) ErrorManager::error(u"Nothing provides the game's effects (%s).", u"makeHudBar");
  return maker(texture, backgroundSkin, fillSkin);
}
