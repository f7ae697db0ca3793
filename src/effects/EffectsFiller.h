#pragma once
// The effects folder's filling of the game's effects seam: the object game code reaches through
// GameEffects::get, installed at program start-up. Each entry makes the effect class this folder
// builds for it.

#include "player/GameEffects.h"

class EffectsFiller : public GameEffects {
 public:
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
};
