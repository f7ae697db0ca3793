/*
 * Carries the construct arguments of the enemies' shots and starts each shot through its
 * local_construct. The purple bolt and the zigzag share one layout and one body, while the beam
 * adds its source, cone angle and rate. Each serialize handles the base RPC part first, then its
 * own values in an order both ends must share.
 */
#include "player/EnemyShotCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "player/BulletBeam.h"
#include "player/BulletPurpleBolt.h"
#include "player/BulletZigZag.h"

XAF_REGISTER_GAME_CLASS(BulletPurpleBoltConstructRpc, RPC, 0x6cbf85b9)
XAF_REGISTER_GAME_CLASS(BulletZigZagConstructRpc, RPC, 0x7fc2a4fc)
XAF_REGISTER_GAME_CLASS(BulletBeamConstructRpc, RPC, 0x0df6042c)

void EnemyPointShotConstructCall::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Only x and y travel; execute supplies a z of 0.
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
  packet.doFloat16Rounded(speed);
}

void EnemyPointShotConstructCall::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &angle);
  addPropertyFloat(container, u"", &speed);
}

void EnemyPointShotConstructCall::execute() {
  // The cast names BulletPurpleBolt for both calls that share this body, so a zigzag target has to
  // be a BulletPurpleBolt as well.
  static_cast<BulletPurpleBolt*>(target)->local_construct(Vector3f(position.x, position.y, 0.0f), angle, speed);
}

const RuntimeClass* BulletPurpleBoltConstructRpc::getTargetClass() const { return &BulletPurpleBolt::staticClass(); }

const RuntimeClass* BulletZigZagConstructRpc::getTargetClass() const { return &BulletZigZag::staticClass(); }

const RuntimeClass* BulletBeamConstructRpc::getTargetClass() const { return &BulletBeam::staticClass(); }

void BulletBeamConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // The source leads the beam's own values; adding or moving a value here changes the layout for
  // sender and receiver alike.
  packet.doPointer2(source);
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
  packet.doFloat16Rounded(maxConeAngle);
  packet.doFloat16Rounded(rate);
}

void BulletBeamConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyXafBasePointer(container, u"", &source);
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &angle);
  addPropertyFloat(container, u"", &maxConeAngle);
  addPropertyFloat(container, u"", &rate);
}

void BulletBeamConstructRpc::execute() {
  // The arguments follow local_construct's parameter order: angle, maxConeAngle and rate are all
  // plain numbers, so a swap would still compile.
  static_cast<BulletBeam*>(target)->local_construct(source, Vector3f(position.x, position.y, 0.0f), angle,
                                                    maxConeAngle, rate);
}
