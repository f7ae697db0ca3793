#include "player/BulletCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/Bullet.h"
#include "player/CollisionCircle.h"

XAF_REGISTER_GAME_CLASS(BulletHitRpc, RPC, 0x22168979)
XAF_REGISTER_GAME_CLASS(BulletDefaultHitRpc, RPC, 0x04367e7e)
XAF_REGISTER_GAME_CLASS(BulletChainHitRpc, RPC, 0x8c0d17b0)
XAF_REGISTER_GAME_CLASS(BulletGatlingHitRpc, RPC, 0xb3f3f81f)
XAF_REGISTER_GAME_CLASS(BulletNeutronHitRpc, RPC, 0x5b24b564)
XAF_REGISTER_GAME_CLASS(BulletThickLaserHitRpc, RPC, 0x27aedea3)
XAF_REGISTER_GAME_CLASS(BulletHitInPlaceRpc, RPC, 0x2c7607a4)

const RuntimeClass* BulletCall::getTargetClass() const { return &Bullet::staticClass(); }

Bullet& BulletCall::shot() const { return *static_cast<Bullet*>(target); }

void BulletHitRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(circle);
  // Not rounded: the sender keeps its own x and y; z never travels and is 0 on both sides.
  packet.doPlanar(position);
}

void BulletHitRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &circle);
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
}

bool BulletHitRpc::isWellFormed() const { return BulletCall::isWellFormed() && circle; }

void BulletHitRpc::execute() { shot().onHit(circle, Vector3f(position.x, position.y, 0.0f)); }

void BulletHitInPlaceRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  packet.doPointer(circle);
}

void BulletHitInPlaceRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyCollisionCirclePointer(container, u"", &circle);
}

bool BulletHitInPlaceRpc::isWellFormed() const { return BulletCall::isWellFormed() && circle; }

// Runs with both side flags set, so the nested hit runs here only and is not sent again.
void BulletHitInPlaceRpc::execute() { shot().hit(circle, shot().position); }
