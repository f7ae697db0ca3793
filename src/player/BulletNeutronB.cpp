/*
 * Changes only constants, after the BulletNeutron constructor has run; the behaviour is inherited.
 */
#include "player/BulletNeutronB.h"

#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletNeutronB, BulletNeutron, 0x4b7c70c6)

BulletNeutronB::BulletNeutronB() {
  setSkin(findSkin(u"bulletNeutron:2"));
  damage = 500;
  speed = 576.0f;
  hitRadius = 8.0f;
}
