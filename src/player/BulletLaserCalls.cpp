/*
 * Carries the laser beam's construct and showBeam calls. Each packs its arguments in a fixed order
 * and, on execute, passes them to the local_ body of its target beam.
 */
#include "player/BulletLaserCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/BulletLaser.h"

XAF_REGISTER_GAME_CLASS(BulletLaserConstructRpc, RPC, 0xe1d7b2a7)
XAF_REGISTER_GAME_CLASS(BulletLaserShowBeamRpc, RPC, 0x5a35049a)

const RuntimeClass* BulletLaserConstructRpc::getTargetClass() const { return &BulletLaser::staticClass(); }

// Writes and reads in one sequence, so a change here must reach both ends together. Only the
// muzzle's planar part is sent.
void BulletLaserConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer2(owner);
  packet.doPlanarRounded(muzzle);
  packet.doFloat16Rounded(angle);
}

void BulletLaserConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &owner);
  addPropertyFloat(container, u"", &muzzle.x);
  addPropertyFloat(container, u"", &muzzle.y);
  addPropertyFloat(container, u"", &angle);
}

void BulletLaserConstructRpc::execute() {
  // The cast depends on the target being a BulletLaser, as getTargetClass declares. The muzzle's z
  // becomes 0.
  static_cast<BulletLaser*>(target)->local_construct(owner, Vector3f(muzzle.x, muzzle.y, 0.0f), angle);
}

const RuntimeClass* BulletLaserShowBeamRpc::getTargetClass() const { return &BulletLaser::staticClass(); }

// The length is sent as a 16-bit float, so the drawn beam may differ slightly from the traced
// distance.
void BulletLaserShowBeamRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doBool(bHit);
  packet.doFloat16(length);
  packet.doFloat16(deflection);
}

void BulletLaserShowBeamRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyBool(container, u"", &bHit);
  addPropertyFloat(container, u"", &length);
  addPropertyFloat(container, u"", &deflection);
}

void BulletLaserShowBeamRpc::execute() { static_cast<BulletLaser*>(target)->local_showBeam(bHit, length, deflection); }
