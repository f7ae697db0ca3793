/*
 * Moves the pan round its owner's ship, lets it collide and animates it. local_construct supplies
 * the owner, the orbit and the circle; after that each tick advances the orbit on every machine,
 * the server section sends the angle and tests collisions, and the client section picks the frame.
 * The orbit's movement and the breaking of the shield are left to ShieldOrbit.
 */
#include "player/AddonPanShield.h"

#include <cmath>

#include "core/ClientSideScope.h"
#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/AddonCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "render/NamedResources.h"
#include "render/Texture.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(AddonPanShield, Addon, 0x83c84a5e)

AddonPanShield::AddonPanShield() {
  panFrames = findTexture(u"fryingPan");
  // With no skins the pan is left without one here, and tick's count test leaves it alone as well.
  if (!panFrames->skins.empty()) setSkin(panFrames->skins.front().get());
  animPhase = localRandomFraction();
}

void AddonPanShield::tick(double /*time*/, double dt) {
  orbit.advance(dt);
  // Placed before the server section, so that the collision test uses this tick's position.
  orbit.place(*this, -QUARTER_TURN);
  if (ServerSideScope side; side.runs()) {
    if (ShieldOrbit::isSyncTick()) AddonPanShieldAngleRpc(this, orbit.orbitAngle).send();
    checkCollisions();
  }
  if (ClientSideScope side; side.runs()) {
    // The phase gains 1 a second and wraps below 1, which keeps frameAt's index inside the frame
    // list.
    animPhase = std::fmod(animPhase + static_cast<float>(dt), 1.0f);
    const auto count = static_cast<std::int32_t>(panFrames->skins.size());
    if (count == 0) return;
    Skin* frame = panFrames->skins[static_cast<std::size_t>(frameAt(animPhase, count))].get();
    if (pSkin != frame) setSkin(frame);
  }
}

std::int32_t AddonPanShield::frameAt(float phase, std::int32_t frameCount) {
  // Folds the phase about its middle. With 5 frames, phase 0.25 and phase 0.75 both give t 0.25
  // and frame 2; phase 0.5 gives the last frame, 4.
  const float t = phase < 0.5f ? phase : 1.0f - phase;
  return static_cast<std::int32_t>(2.0f * t * static_cast<float>(frameCount - 1));
}

void AddonPanShield::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  orbit.serialize(packet);
}

void AddonPanShield::netPostReplicate() { addCirclesTo(GC->playerCircles); }

void AddonPanShield::onCollide(CollisionCircle* /*own*/, CollisionCircle* /*other*/) {
  ShieldOrbit::breakOnServer(*this);
}

void AddonPanShield::construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset) {
  AddonPanShieldConstructRpc(this, newOwner, radius, angularSpeed, angleOffset).send();
}

void AddonPanShield::local_construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset) {
  setOwner(newOwner);
  orbit.angularSpeed = angularSpeed;
  orbit.angleOffset = angleOffset;
  orbit.radius = radius;
  // Attaches without looking for an earlier circle; the construct call's isWellFormed is what
  // turns away a shield that already has one.
  attachCircle(Vector3f(CIRCLE_OFFSET_X, 0.0f, 0.0f), CIRCLE_RADIUS);
}
