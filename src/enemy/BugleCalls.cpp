/*
 * Carries the bugle's remote calls over the wire and hands them to its local_ bodies. A call is
 * serialized, checked by isWellFormed, and executed on the bugle it targets.
 */
#include "enemy/BugleCalls.h"

#include "core/Packet.h"
#include "enemy/Bugle.h"
#include "player/CollisionCircle.h"

XAF_REGISTER_GAME_CLASS(BugleConstructRpc, RPC, 0x88b0d0b7)
XAF_REGISTER_GAME_CLASS(BugleBeamHitRpc, RPC, 0xf89ce786)
XAF_REGISTER_GAME_CLASS(BugleAttackRpc, RPC, 0xedd7526a)
XAF_REGISTER_GAME_CLASS(BugleOnHitRpc, RPC, 0x6c3e31e1)
XAF_REGISTER_GAME_CLASS(BugleOnDeathRpc, RPC, 0xcd0f90d5)
XAF_REGISTER_GAME_CLASS(BugleOnStateChangeRpc, RPC, 0xb4a92ef6)

const RuntimeClass* BugleCall::getTargetClass() const { return &Bugle::staticClass(); }

// The cast is unchecked, so it relies on the target being of the class that getTargetClass names.
Bugle& BugleCall::bugle() const { return *static_cast<Bugle*>(target); }

void BugleConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  auto first = static_cast<float>(firstDelay);
  auto between = static_cast<float>(interval);
  packet.doFloat16Rounded(first);
  packet.doFloat16Rounded(between);
  packet.doInt(side);
  // Copying the rounded values back makes the sender run with the same delays as the receivers, so
  // their cycles do not drift apart by the rounding.
  firstDelay = first;
  interval = between;
}

bool BugleConstructRpc::isWellFormed() const {
  // Refusing a bugle that is already constructed keeps a repeated call from attaching a second
  // circle and scheduling a second cycle.
  return BugleCall::isWellFormed() && isUnconstructed() && Bugle::isValidSide(side);
}

void BugleConstructRpc::execute() { bugle().local_construct(side, firstDelay, interval); }

void BugleBeamHitRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(circle);
}

void BugleBeamHitRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &circle);
}

// local_beamHit dereferences the circle without a test, so a null one has to be refused here.
bool BugleBeamHitRpc::isWellFormed() const { return BugleCall::isWellFormed() && circle; }

void BugleBeamHitRpc::execute() { bugle().local_beamHit(circle); }

const RuntimeClass* BugleAttackRpc::getTargetClass() const { return &Bugle::staticClass(); }

const RuntimeClass* BugleOnHitRpc::getTargetClass() const { return &Bugle::staticClass(); }

const RuntimeClass* BugleOnDeathRpc::getTargetClass() const { return &Bugle::staticClass(); }

const RuntimeClass* BugleOnStateChangeRpc::getTargetClass() const { return &Bugle::staticClass(); }
