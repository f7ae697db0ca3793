#pragma once
// The effects folder's filling of the game's effects seam: the object game code reaches through
// GameEffects::get, installed at program start-up. Each entry makes or drives the effect class this
// folder builds for it.

#include "player/GameEffects.h"

class EffectsFiller : public GameEffects {
 public:
  // A BonusPopup.
  BonusNotice* makeBonusPopup(UColor colour, std::int32_t side, bool bNarrow, const UString& name,
                              const UString& line) override;
  // Appends the text to the client role's message log; a role that keeps none shows nothing.
  void addSystemMessage(NetRole& client, const UString& text) override;

  // A Messenger with the four fields set.
  XafBase* makeMessenger(FontQuad* font, const Vector3f& position, bool bAnimated, bool bRemoveWhenEmpty) override;
  // Messenger::setText; the object must be one that makeMessenger made.
  void setMessengerText(XafBase& messenger, const UString& text, double seconds) override;
  // A SpeechBubble of the style with bRemoveWhenDone as asked.
  Renderable* makeSpeechBubble(std::int32_t style, bool bRemoveWhenDone) override;
  // SpeechBubble::setText with the default width; the object must be one that makeSpeechBubble made.
  void setSpeechBubbleText(Renderable& bubble, const UString& text, double seconds) override;

  // A LaserBeam.
  Renderable* makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind) override;
  // LaserBeam::initGreen.
  Renderable* makeGreenLaserBeam(const Vector3f& origin, float length, float angle) override;
  ChainStrip* makeLightningBolt() override;
  ChainStrip* makePlasmaBeam() override;
  ShotSoundEmitter* makeSoundEmitter() override;
  // An ExhaustSpaceship.
  ShipExhaust* makeShipExhaust() override;
  // An Exhaust.
  MissileExhaust* makeMissileExhaust() override;
  // A SafeZoneStrip or a DangerZoneStrip on the position with x and y truncated to whole units.
  Renderable* makeWarningStrip(const Vector3f& position, float radius, bool bSafe) override;
  // A ParticleBurst.
  XafBase* makeParticleBurst(std::int32_t count, const Vector3f& position, float rangeMin, float rangeMax,
                             float direction, float spread, UColor colour, float rate) override;
  // An EggBreak, an EggSplat, a Feather and a FallingClothing.
  Renderable* makeEggBreak(const Vector3f& position) override;
  Renderable* makeEggSplat(const Vector3f& position, float size) override;
  Renderable* makeFeather(const Vector3f& position, float direction, float distance) override;
  Renderable* makeFallingClothing(Skin& skin, const Vector3f& position) override;
  // A ShockwaveRing.
  Renderable* makeShockwaveRing(const Vector3f& position, UColor colour, float radius, double ringStart,
                                double rate) override;
  // A BigFlare.
  Renderable* makeBigFlare(const Vector3f& position, double rate) override;
  // A Starfield.
  Renderable* makeStarfield(bool bHyperspace) override;
  // The rows of CutsceneTable.
  void appendScenes(std::int32_t stackType, XafBase& list) override;
};
