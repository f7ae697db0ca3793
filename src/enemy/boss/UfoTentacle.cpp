/*
 * Runs an arm that bends towards a target and carries a gun at its end. An aim call stores the
 * point and sets targets for two interpolators, the arm's bend and the gun's angle; each tick
 * advances them and places first the arm, then the gun from the arm. The arm's skin is built on
 * each machine after replication, so code that runs earlier must cope without it.
 */
#include "enemy/boss/UfoTentacle.h"

#include <cmath>

#include "core/Packet.h"
#include "enemy/Navigator.h"
#include "enemy/boss/UfoTentacleCalls.h"
#include "render/BendableQuad.h"
#include "render/Global.h"
#include "render/NamedResources.h"
#include "render/Quad.h"

XAF_REGISTER_REPLICATED_GAME_CLASS(UfoTentacle, Enemy, 0x534846fa)

namespace {

// The anchor of the arm's skin: the middle of its left edge, so the arm grows from its root.
constexpr std::int32_t ARM_ANCHOR = 4;

}  // namespace

UfoTentacle::UfoTentacle() : bend(SWING_CURVE, 1.0f, true, false), aimAngle(SWING_CURVE, 1.0f, true, true) {
  arm.bOwnsSkin = true;
  arm.bSkipVisibility = true;
}

// ---- operations replaced ----

void UfoTentacle::tick(double time, double dt) {
  Navigator* nav = navigator.get();
  if (nav) nav->tick(time, dt);
  bend.tick(time, dt);
  // The gun keeps facing its target from where it was, however the saucer moves.
  aimAngle.moveTarget(std::atan2(aimTarget.y - position.y, aimTarget.x - position.x));
  aimAngle.tick(time, dt);
  BendableQuad* quad = getArmQuad();
  if (quad) quad->setBendAngle(bend.value);
  const Vector3f root = nav ? nav->outPosition : position;
  const Vector3f rest(0.0f, 0.0f, baseAngle);
  arm.setPlacement(nullptr, &root, &rest, nullptr);
  const float length = quad ? quad->width : 0.0f;
  // The arm must be placed before this, since local2world works from its placement. An arm 100
  // wide puts the gun at local x 100 / 2 - 10 = 40.
  const Vector3f gun = arm.local2world(Vector3f(length / 2.0f - GUN_SHORT_OF_TIP, 0.0f, 0.0f));
  const Vector3f turn(0.0f, 0.0f, aimAngle.value);
  setPlacement(nullptr, &gun, &turn, nullptr);
  Enemy::tick(time, dt);
}

void UfoTentacle::render() {
  if (!bHidden) arm.render();
  Enemy::render();
}

// One routine both reads and writes, so the order of these calls is the wire format. The target's
// z is not sent and is set to 0 on both sides.
void UfoTentacle::serializeFields(Packet& packet) {
  Enemy::serializeFields(packet);
  packet.doBool(bFirstArmSkin);
  packet.doFloat16(baseAngle);
  packet.doFloat16(aimTarget.x);
  packet.doFloat16(aimTarget.y);
  aimTarget.z = 0.0f;
  bend.serializeFields(packet);
  aimAngle.serializeFields(packet);
}

void UfoTentacle::netPostReplicate() {
  Enemy::netPostReplicate();
  const Quad* source = findQuad(bFirstArmSkin ? u"tentacle:0" : u"tentacle:1");
  auto* quad = new BendableQuad;
  quad->pTexture = source->pTexture;
  quad->texCoords = source->texCoords;
  quad->segmentCount = isDetailHigh() ? SEGMENTS_HIGH : SEGMENTS_LOW;
  quad->resetVertices();
  quad->setAnchor(ARM_ANCHOR);
  // The old skin is remembered before setSkin replaces it and destroyed only afterwards, so the
  // arm is not left pointing at a destroyed skin.
  Skin* previous = arm.pSkin;
  arm.setSkin(quad);
  if (previous) previous->destroy();
}

// ---- remote calls ----

void UfoTentacle::construct(const Vector3f& offset, float angle, bool bFirstSkin) {
  UfoTentacleConstructRpc(this, offset, angle, bFirstSkin).send();
}

void UfoTentacle::aim(const Vector3f& point, float speed) { UfoTentacleAimRpc(this, point, speed).send(); }

void UfoTentacle::fire(const Vector3f& from, float angle) { UfoTentacleFireRpc(this, from, angle).send(); }

void UfoTentacle::local_construct(const Vector3f& offset, float angle, bool bFirstSkin) {
  Enemy::local_construct();
  bFirstArmSkin = bFirstSkin;
  baseAngle = angle;
  navigator->setPlacement(offset, 0.0f, 1.0f);
  attachCircle(Vector3f(-CIRCLE_BACK, 0.0f, 0.0f), CIRCLE_RADIUS);
}

void UfoTentacle::local_aim(const Vector3f& point, float speed) {
  aimTarget = point;
  bend.speed = speed;
  aimAngle.speed = speed;
  const Navigator* nav = navigator.get();
  const Vector3f root = nav ? nav->outPosition : position;
  const float a = std::atan2(point.y - root.y, point.x - root.x);
  // The bend is relative to the rest angle: with a rest angle of 5π/4 and a point straight below
  // the root, the two directions differ by π/4. Unlike the gun's angle, which tick keeps re-aiming
  // from the gun's position, this target stays until the next aim.
  bend.setTarget(angleDifference(baseAngle, a), 0.0f);
  aimAngle.setTarget(a, 0.0f);
}

// ---- other operations ----

BendableQuad* UfoTentacle::getArmQuad() const { return static_cast<BendableQuad*>(arm.pSkin); }

Vector3f UfoTentacle::muzzle(const Vector3f& from, float angle, float distance) {
  return Vector3f(from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z);
}
