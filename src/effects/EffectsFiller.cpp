#include "effects/EffectsFiller.h"

#include <cmath>

#include "effects/DangerZoneStrip.h"
#include "effects/Exhaust.h"
#include "effects/ExhaustSpaceship.h"
#include "effects/LaserBeam.h"
#include "effects/LightningBolt.h"
#include "effects/PlasmaBeam.h"
#include "effects/SafeZoneStrip.h"
#include "effects/SoundEmitter.h"

namespace {

EffectsFiller effects;
const GameEffects::Filler filler(&effects);

}  // namespace

Renderable* EffectsFiller::makeLaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind) {
  return new LaserBeam(origin, length, angle, kind);
}

Renderable* EffectsFiller::makeGreenLaserBeam(const Vector3f& origin, float length, float angle) {
  return LaserBeam::initGreen(origin, length, angle);
}

ChainStrip* EffectsFiller::makeLightningBolt() { return new LightningBolt(); }

ChainStrip* EffectsFiller::makePlasmaBeam() { return new PlasmaBeam(); }

ShotSoundEmitter* EffectsFiller::makeSoundEmitter() { return new SoundEmitter(); }

ShipExhaust* EffectsFiller::makeShipExhaust() { return new ExhaustSpaceship(); }

MissileExhaust* EffectsFiller::makeMissileExhaust() { return new Exhaust(); }

Renderable* EffectsFiller::makeWarningStrip(const Vector3f& position, float radius, bool bSafe) {
  const Vector3f whole(std::trunc(position.x), std::trunc(position.y), position.z);
  if (bSafe) return new SafeZoneStrip(whole, radius);
  return new DangerZoneStrip(whole, radius);
}
