/*
 * Overwrites values the BulletNeutron constructor has just set; flight and hits stay the base's.
 */
#include "player/BulletNeutronA.h"

#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletNeutronA, BulletNeutron, 0x4b7c70c5)

BulletNeutronA::BulletNeutronA() {
  setSkin(findSkin(u"bulletNeutron:1"));
  damage = 300;
  speed = 544.0f;
  hitRadius = 5.0f;
}
