/*
 * Runs a bent energy strip that circles a ship. The construct call's body sets owner, orbit and
 * collision circle; after that each tick advances the orbit and places the shield, and the server
 * also resends the angle and tests collisions. The bend depends on the orbit's radius, so it is
 * worked out again wherever a radius arrives, by construct call or by replication.
 */
#include "player/SpinShield.h"

#include "core/ErrorManager.h"
#include "core/MathUtils.h"
#include "core/Packet.h"
#include "core/ServerSideScope.h"
#include "net/NetRole.h"
#include "player/AddonCalls.h"
#include "player/CollisionCircle.h"
#include "player/GameControllerInterface.h"
#include "render/BendableQuad.h"
#include "render/NamedResources.h"
#include "render/Quad.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(SpinShield, Addon, 0x099659b3)

SpinShield::SpinShield() : arc(new BendableQuad) {
  bOwnsSkin = true;
  const Quad* source = findQuad(u"energyPull2:0");
  // Copied into the shield's own strip, so bending it leaves the shared named quad as it was.
  arc->pTexture = source->pTexture;
  arc->texCoords = source->texCoords;
  arc->segmentCount = SEGMENTS;
  arc->resetVertices();
  setSkin(arc);
}

void SpinShield::tick(double /*time*/, double dt) {
  orbit.advance(dt);
  // The extra quarter turn lays the strip along the circle instead of pointing it outward.
  orbit.place(*this, QUARTER_TURN);
  if (ServerSideScope side; side.runs()) {
    if (ShieldOrbit::isSyncTick()) SpinShieldAngleRpc(this, orbit.orbitAngle).send();
    // Comes after place, so the test follows this tick's move.
    checkCollisions();
  }
}

void SpinShield::serializeFields(Packet& packet) {
  GameObject::serializeFields(packet);
  orbit.serialize(packet);
}

void SpinShield::netPostReplicate() {
  addCirclesTo(GC->playerCircles);
  bendToOrbit();
}

void SpinShield::onCollide(CollisionCircle* /*own*/, CollisionCircle* /*other*/) { ShieldOrbit::breakOnServer(*this); }

void SpinShield::construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset) {
  SpinShieldConstructRpc(this, newOwner, radius, angularSpeed, angleOffset).send();
}

void SpinShield::local_construct(XafBase* newOwner, float radius, float angularSpeed, float angleOffset) {
  setOwner(newOwner);
  orbit.angularSpeed = angularSpeed;
  orbit.angleOffset = angleOffset;
  orbit.radius = radius;
  // Needs orbit.radius already set, and must precede the circle, whose centre is read from the
  // bent strip.
  bendToOrbit();
  // Where the bent strip puts its own centre, in the shield's space.
  attachCircle(arc->warpPoint(Vector3f()) - arc->origin, CIRCLE_RADIUS);
  if (ServerSideScope side; side.runs()) bHidden = true;
}

void SpinShield::bendToOrbit() {
  // Arc length over radius: a strip 64 wide on radius 128 bends by 0.5. Radius 0 would divide by
  // zero, so it means flat.
  arc->setBendAngle(orbit.radius != 0.0f ? arc->width / orbit.radius : 0.0f);
  arc->setAnchor(4);
  updateXform();
}
