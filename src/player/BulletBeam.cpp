/*
 * Runs a cone-shaped beam through its life, measured by progress from 0 to 1. A beam class calls
 * setLook to build the strip, local_construct then aims the beam and starts its voice, and each
 * tick turns progress into one cone angle that both the server's hit test and the clients' drawing
 * use. The server alone marks the beam deleted.
 */
#include "player/BulletBeam.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/EnemyShotCalls.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/ShotSoundEmitter.h"
#include "render/NamedResources.h"
#include "render/SegmentedQuad.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletBeam, Bullet, 0x7e781044)

BulletBeam::BulletBeam() : sound(GameEffects::get(u"makeSoundEmitter").makeSoundEmitter()) { bDestroyOnHit = false; }

BulletBeam::~BulletBeam() {
  source.set(nullptr);
  if (THEROLE) sound->stop(VOICE_FADE);
}

void BulletBeam::setLook(const char16_t* skinName, const char16_t* soundName, float halfWidth, float scroll) {
  auto* strip = new SegmentedQuad;
  strip->segmentCount = SEGMENTS;
  strip->vertexBuffer.resize(2 * SEGMENTS);
  strip->bPixelExact = true;  // the scroll is counted in texels
  strip->setSkinStrip(findQuad(skinName));
  strip->layoutTaperedStrip(LENGTH, 8.0f, 8.0f);
  strip->setAnchor(4);
  setSkin(strip);
  // The strip was allocated above for this beam alone, unlike a shared skin.
  bOwnsSkin = true;
  beamSound = findSound(soundName);
  startHalfWidth = halfWidth;
  scrollSpeed = scroll;
}

// The cast relies on setLook having set the skin; a caller must first know that pSkin is not null,
// as tick does.
SegmentedQuad& BulletBeam::getStrip() const { return *static_cast<SegmentedQuad*>(pSkin); }

float BulletBeam::coneAngleAt(float at, float widest) {
  if (at < DAMAGE_START) {
    const float s = inverseLerpClamped(0.0f, DAMAGE_START, at);
    // Opens fast, then slows: at progress 0.125, s is 0.5 and the cone is already 0.75 of the
    // widest.
    return widest * (1.0f - (1.0f - s) * (1.0f - s));
  }
  if (at <= DAMAGE_END) return widest;
  const float s = inverseLerpClamped(DAMAGE_END, 1.0f, at);
  // Reduces to widest * (1 - s)^2, so the cone shuts fast and then slows: at progress 0.875, s is
  // 0.5 and 0.25 of the widest is left.
  return widest * (1.0f - (1.0f - (1.0f - s) * (1.0f - s)));
}

void BulletBeam::tick(double time, double dt) {
  XafBase::tick(time, dt);
  // A rate of 0.5 gives the beam a life of two seconds.
  progress += static_cast<float>(rate * dt);
  const float cone = coneAngleAt(progress, maxConeAngle);
  if (ServerSideScope side; side.runs() && !bDeleted) {
    if (isDamagingAt(progress)) {
      const Vector3f origin = position;
      const float heading = direction;
      if (CollisionCircle* circle = findTarget(
              GC->playerCircles, [&](const CollisionCircle& c) { return c.hitsWedge(origin, heading, cone, true); }))
        hitInPlace(circle);
    }
    // Tested after the hit, so a beam whose source has just gone can still land a last one.
    if (progress >= 1.0f || !source.get()) bDeleted = true;
  }
  if (ClientSideScope side; side.runs() && pSkin) {
    SegmentedQuad& strip = getStrip();
    // Wrapping at one texture repeat keeps the offset small without a visible jump: 250 plus 12.8
    // becomes 6.8.
    strip.texelOffset.x = std::fmod(static_cast<float>(strip.texelOffset.x + scrollSpeed * dt), SCROLL_WRAP);
    // The far end follows the cone just computed: 0.1 radians gives about 99.8 units.
    strip.layoutTaperedStrip(LENGTH, startHalfWidth, std::sin(cone) * LENGTH);
    strip.setAnchor(4);
    updateXform();
  }
}

void BulletBeam::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  packet.doFloat16(maxConeAngle);
  packet.doFloat16(progress);
  auto wire = static_cast<float>(rate);
  packet.doFloat16(wire);
  // Copied back only when reading, so that writing does not cut the sender's double down to a
  // float.
  if (!packet.isWriting()) rate = wire;
}

void BulletBeam::construct(XafBase* newSource, const Vector3f& newPosition, float angle, float newMaxConeAngle,
                           double newRate) {
  BulletBeamConstructRpc(this, newSource, newPosition, angle, newMaxConeAngle, static_cast<float>(newRate)).send();
}

void BulletBeam::local_construct(XafBase* newSource, const Vector3f& newPosition, float angle, float newMaxConeAngle,
                                 double newRate) {
  source.set(newSource);
  setPosition(newPosition);
  setRotation(angle);
  setRoll(angle);
  rate = newRate;
  maxConeAngle = newMaxConeAngle;
  // beamSound must be set by now, which setLook does in the beam class's constructor.
  if (ClientSideScope side; side.runs()) sound->play(beamSound, newPosition, 0.0f, VOICE_FADE);
}
