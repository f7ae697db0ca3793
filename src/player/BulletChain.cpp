/*
 * Runs a continuous shot that stays at its weapon's muzzle and locks onto one enemy circle at a
 * time. strike searches the cone, sends a hit for the circle it picks, and sends setTarget when
 * the lock differs from the last one. Those calls end in the local_ bodies, which write bActive
 * and target and switch the looped sound. Each tick reads the same two fields to lay out the
 * strip, the flares and the sound's pan, so the visuals follow the lock without messages of their
 * own. Turning the shot off also drops the lock.
 */
#include "player/BulletChain.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/CoreServices.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ResourceManager.h"
#include "player/BulletCalls.h"
#include "player/BulletChainCalls.h"
#include "player/ChainStrip.h"
#include "player/GameControllerInterface.h"
#include "player/GameEffects.h"
#include "player/PlayerObject.h"
#include "player/ShotSoundEmitter.h"
#include "render/Context.h"
#include "render/GlintBurst.h"
#include "render/NamedResources.h"
#include "render/Vertex.h"
#include "runtime/Sound.h"
#include "runtime/SoundChannel.h"
#include "runtime/Xaf.h"

namespace {

// A flare child of the look: hidden until the tick places it.
Renderable* makeFlare(const BulletChain::Look& look) {
  auto* flare = new Renderable;
  flare->setSkin(findSkin(look.flareSkin));
  flare->color = look.flareColour;
  flare->bHidden = true;
  return flare;
}

}  // namespace

BulletChain::BulletChain(const Look& look) {
  // The pointers set here keep their null defaults where the client section does not run, so later
  // code tests bolt or sound before using them.
  if (ClientSideScope side; side.runs()) {
    bolt = look.makeBolt();
    bolt->bHidden = true;
    addChild(bolt);
    startFlare = makeFlare(look);
    addChild(startFlare);
    endFlare = makeFlare(look);
    addChild(endFlare);
    missSound = findSound(look.missSound);
    hitSound = findSound(look.hitSound);
    sound.reset(GameEffects::get(u"makeSoundEmitter").makeSoundEmitter());
  }
}

// The voice's own destructor fades it out while a role exists; without one it is let go.
BulletChain::~BulletChain() = default;

// The cast holds because the constructor fills bolt from makeBolt, which returns a ChainStrip.
// Call it only where bolt is not null.
ChainStrip& BulletChain::strip() const { return *static_cast<ChainStrip*>(bolt); }

// Wider chains get a higher value: a widthFactor of 0.5 gives 0, and 1.0 gives 0.15.
float BulletChain::getSoundPitch() const { return widthFactor * 0.3f - 0.15f; }

// ---- the frame ----

void BulletChain::tick(double time, double dt) {
  // The bend advances outside the client section, and before placeVisuals reads its progress and
  // value for this frame.
  bend.tick(time, dt);
  if (ClientSideScope side; side.runs() && bolt) {
    // Scales the flares by a fresh random share each frame, from a quarter up to full size for a
    // fraction between 0 and 1.
    const float flicker = 0.25f + 0.75f * localRandomFraction();
    if (const PlayerObject* ship = getShip()) placeVisuals(*ship, flicker);
  }
  // Comes last so that the strip and flares already stand at this frame's place when the base tick
  // runs.
  XafBase::tick(time, dt);
}

void BulletChain::placeVisuals(const PlayerObject& ship, float flicker) {
  bolt->bHidden = !bActive;
  startFlare->bHidden = !bActive;
  // Hidden by default each frame; the locked branch alone shows it again, so a lost target needs
  // no clean-up.
  endFlare->bHidden = true;
  const Vector3f origin = getWorldOrigin(ship);
  const float flareScale = 3.0f * widthFactor * flicker;
  startFlare->setPosition(origin);
  startFlare->setScale(flareScale, flareScale, 1.0f);
  if (const CollisionCircle* locked = target.get()) {
    const Vector3f toCentre = locked->position - origin;
    // Measures to the circle's near edge, not its centre. A centre 100 units straight above the
    // muzzle with radius 20 gives distance 80 and angle π/2, so the strip ends 80 units up.
    const float distance = toCentre.length() - locked->radius;
    const float angle = std::atan2(toCentre.y, toCentre.x);
    // A new sideways goal is drawn only once the last one is reached, which keeps the strip
    // swaying smoothly instead of jumping each frame.
    if (bend.progress >= 1.0f) pickBendTarget();
    strip().setShape(distance, bend.value, true);
    bolt->setPosition(origin);
    bolt->rotation.z = angle;
    // Only the y scale takes widthFactor: the length is already set through setShape, and scaling
    // x would stretch the strip past its end point.
    bolt->scale = Vector3f(1.0f, widthFactor, 1.0f);
    bolt->updateXformOf(Renderable::XFORM_LINEAR);
    endFlare->bHidden = false;
    endFlare->setPosition(origin + Vector3f(distance * std::cos(angle), distance * std::sin(angle), 0.0f));
    endFlare->setScale(flareScale, flareScale, 1.0f);
    sound->setPan(locked->position);
  } else {
    // Without a lock the strip is as long as the display is high and has no bend; it points along
    // aimAngle.
    strip().setShape(static_cast<float>(getDisplayHeight()), 0.0f, false);
    bolt->setPosition(origin);
    bolt->rotation.z = aimAngle;
    bolt->scale = Vector3f(1.0f, widthFactor, 1.0f);
    bolt->updateXformOf(Renderable::XFORM_LINEAR);
    sound->setPan(ship.position);
    // A target that died while locked leaves the hit loop running: back to the miss loop.
    if (sound->channel && sound->channel->pSound == hitSound)
      sound->play(missSound, ship.position, getSoundPitch(), 0.0);
  }
}

// Picks the side from the muzzle's own x offset. For a random fraction of 0.25, a centred muzzle
// gets -0.5, one at negative x gets -0.75 and one at positive x gets 0.25, so side muzzles bow
// outwards and a centred one may go either way.
void BulletChain::pickBendTarget() {
  float value = 0.0f;
  if (position.x == 0.0f) {
    value = 2.0f * localRandomFraction() - 1.0f;
  } else {
    // A muzzle to one side takes two draws and keeps the second.
    localRandomFraction();
    const float r = localRandomFraction();
    value = position.x < 0.0f ? r - 1.0f : r;
  }
  bend.setTarget(value, 0.0f);
}

void BulletChain::render() {
  GameObject::render();
  if (!xaf || !(xaf->debugLevel & DEBUG_CONE_BIT) || !bolt) return;
  ClientSideScope side;
  if (!side.runs()) return;
  // The strip's position is the muzzle's world origin as the last placeVisuals left it, so the
  // cone starts where the strip does.
  const Vector3f apex = bolt->position;
  auto corner = [&](float angle) {
    return Vertex{apex.x + DEBUG_CONE_LENGTH * std::cos(angle),
                  apex.y + DEBUG_CONE_LENGTH * std::sin(angle),
                  apex.z,
                  UColor(0x40FFFFFFu),
                  0.0f,
                  0.0f};
  };
  // coneAngle is the full opening, so half goes to each side: an aim of 90 degrees with a cone of
  // 60 puts the corners at 60 and 120 degrees.
  const Vertex cone[3] = {Vertex{apex.x, apex.y, apex.z, UColor(0x2000FFFFu), 0.0f, 0.0f},
                          corner(aimAngle - coneAngle / 2.0f), corner(aimAngle + coneAngle / 2.0f)};
  drawImmediate(cone, 3, PRIMITIVE_TRIANGLESTRIP);
}

// ---- replication ----

void BulletChain::serializeFields(Packet& packet) {
  // Reading and writing share this one sequence, so the order and width of the fields must match
  // on both ends. The locked target is not among the fields added here.
  GameObject::serializeFields(packet);
  packet.doFloat16(aimAngle);
  packet.doFloat16(coneAngle);
  packet.doBool(bActive);
  packet.doInt(damage);
  packet.doFloat16(widthFactor);
}

// ---- hits ----

void BulletChain::onHit(CollisionCircle* circle, Vector3f position) {
  Bullet::onHit(circle, position);
  showHitEffect([&] {
    GC->effectLayer->addChild(
        new GlintBurst(position.x, position.y, position.z, 50.0f, 75.0f, 0.0f, FULL_TURN, UColor(0xFFFFFFFFu), 2.0));
  });
}

// Picks by distance to the centre, then judges reach by distance to the edge. A circle at 100 with
// radius 10 therefore beats one at 110 with radius 50, although the second one's edge is closer.
// If the picked circle is out of reach, no farther one is tried and the lock becomes null.
void BulletChain::strike() {
  CollisionCircle* chosen = nullptr;
  if (const PlayerObject* ship = getShip()) {
    const Vector3f origin = getWorldOrigin(*ship);
    // A squared distance, so circles whose centres are 10,000 units away or more are not
    // considered.
    float nearest = 1e8f;
    CollisionCircle* candidate = nullptr;
    forEachTarget(GC->enemyCircles, [&](CollisionCircle& circle) {
      if (!circle.hitsWedge(origin, aimAngle, coneAngle, false)) return;
      const Vector3f d = circle.position - origin;
      const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
      // The strict comparison keeps the earlier circle when two are equally far.
      if (squared < nearest) {
        nearest = squared;
        candidate = &circle;
      }
    });
    if (candidate) {
      const Vector3f toCentre = candidate->position - origin;
      const float distance = toCentre.length() - candidate->radius;
      const float angle = std::atan2(toCentre.y, toCentre.x);
      // The reach ends at the top of the view, measured straight up from the muzzle.
      const float reach = static_cast<float>(getDisplayHeight() / 2) - origin.y;
      if (distance < reach) {
        chosen = candidate;
        BulletChainHitRpc(this, chosen, origin + Vector3f(distance * std::cos(angle), distance * std::sin(angle), 0.0f))
            .send();
      }
    }
  }
  // The hit is sent on each successful strike, but the lock only when it changes, so holding fire
  // on one circle does not restart the hit sound.
  if (chosen != target.get()) setTarget(chosen);
  // Counted even when there is no ship or nothing was hit.
  GC->waveStats.shotsFired += 1;
}

// ---- remote calls ----

void BulletChain::construct(XafBase* newOwner, const Vector3f& muzzle, float newAimAngle, float newConeAngle,
                            std::int32_t newDamage, float newWidthFactor) {
  BulletChainConstructRpc(this, newOwner, muzzle, newAimAngle, newConeAngle, newDamage, newWidthFactor).send();
}

void BulletChain::setActive(bool flag) { BulletChainSetActiveRpc(this, flag).send(); }

void BulletChain::setTarget(CollisionCircle* circle) { BulletChainSetTargetRpc(this, circle).send(); }

void BulletChain::local_construct(XafBase* newOwner, const Vector3f& muzzle, float newAimAngle, float newConeAngle,
                                  std::int32_t newDamage, float newWidthFactor) {
  setOwner(newOwner);
  setPosition(muzzle);
  aimAngle = newAimAngle;
  coneAngle = newConeAngle;
  damage = newDamage;
  widthFactor = newWidthFactor;
}

// Clearing the target with the flag keeps a shot that is off from being drawn as locked, since
// placeVisuals chooses its branch by target alone.
void BulletChain::local_setActive(bool flag) {
  bActive = flag;
  if (!flag) target.set(nullptr);
  if (ClientSideScope side; side.runs() && sound) {
    if (!flag) {
      sound->stop(SOUND_FADE);
    } else if (const PlayerObject* ship = getShip()) {
      sound->play(missSound, ship->position, getSoundPitch(), 0.0);
    }
  }
}

// Null is a valid argument and means firing without a lock. It also turns the shot on, so
// setActive(false) has to come after the last setTarget when fire ends.
void BulletChain::local_setTarget(CollisionCircle* circle) {
  target.set(circle);
  bActive = true;
  if (ClientSideScope side; side.runs() && sound) {
    if (const PlayerObject* ship = getShip())
      sound->play(circle ? hitSound : missSound, ship->position, getSoundPitch(), 0.0);
  }
}
