/*
 * Reuses the purple bolt's flight and hits; only the skin and the call type that construct sends
 * differ.
 */
#include "player/BulletZigZag.h"

#include "player/EnemyShotCalls.h"
#include "render/NamedResources.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(BulletZigZag, BulletPurpleBolt, 0x5c04b094)

BulletZigZag::BulletZigZag() { setSkin(findSkin(u"bulletZigZag:0")); }

void BulletZigZag::construct(const Vector3f& newPosition, float angle, float newSpeed) {
  BulletZigZagConstructRpc(this, newPosition, angle, newSpeed).send();
}
