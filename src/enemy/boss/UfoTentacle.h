#pragma once
// One arm of a UFO boss: a bendable arm hanging from the saucer with a gun at its tip. Its
// Navigator follows the saucer rigidly; an aim swings the gun towards a point and bends the arm
// that way over 1 / speed seconds, and the gun keeps facing the point while the saucer flies; a
// fire makes one shot from the muzzle. The gun classes (TentacleA, B, C, E) give the gun its
// sprite and its shot.
//
// A tentacle has no health: shots that reach its circle are spent on it and do no damage, so the
// arms shield the saucer. It lives and goes with the saucer, which builds it in its construct body:
//
//   saucer->addMember(createObject<TentacleA>(nullptr, Vector3f(-20.0f, -20.0f, 0.0f), 5.0f * PI / 4.0f, false));
//
// (its offset from the saucer, where it hangs, and its rest angle; post-replicate lists its circle and
// makes the arm's bendable skin)
//
// Tentacles count as spawned enemies (Enemy's default) although they never die, so a wave with a
// UFO boss never reaches a full kill count.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "enemy/Enemy.h"
#include "render/InterpolatedValue.h"
#include "render/Renderable.h"

class BendableQuad;

class UfoTentacle : public Enemy {
  XAF_DECLARE_CLASS(UfoTentacle)

 public:
  // The gun sits this far short of the arm's tip.
  static constexpr float GUN_SHORT_OF_TIP = 10.0f;
  // The circle: this far behind the gun's origin along its aim, of this radius.
  static constexpr float CIRCLE_BACK = 16.0f;
  static constexpr float CIRCLE_RADIUS = 16.0f;
  // Segments of the arm's skin by the detail setting.
  static constexpr std::int32_t SEGMENTS_HIGH = 16;
  static constexpr std::int32_t SEGMENTS_LOW = 8;
  // The curve type of the bend and the aim.
  static constexpr std::int32_t SWING_CURVE = 6;

  UfoTentacle();

  // --- operations replaced ---
  // The Navigator, the bend, the aim kept on its target, the arm placed and bent, the gun placed at
  // the arm's end and turned to the aim; then the enemy's tick.
  void tick(double time, double dt) override;
  // The arm, then the gun and the children.
  void render() override;
  // The enemy's fields, bFirstArmSkin, baseAngle, aimTarget (x, y), the bend's and the aim's
  // interpolator fields.
  void serializeFields(Packet& packet) override;
  // The circle listed for the player shots; the arm's bendable skin made from "tentacle:0" or 1.
  void netPostReplicate() override;

  // --- operation the gun classes replace ---
  // One shot from the gun at the position along the angle; nothing here.
  virtual void local_fire(const Vector3f& /*position*/, float /*angle*/) {}

  // --- remote calls on every machine ---
  void construct(const Vector3f& offset, float angle, bool bFirstSkin);
  // Swings the gun to the point over 1 / speed seconds.
  void aim(const Vector3f& point, float speed);
  void fire(const Vector3f& from, float angle);
  // Bodies.
  void local_construct(const Vector3f& offset, float angle, bool bFirstSkin);
  void local_aim(const Vector3f& point, float speed);

  // --- other operations ---
  // The arm's bendable skin; null before netPostReplicate.
  BendableQuad* getArmQuad() const;

  // --- fields, in their documented order ---
  bool bFirstArmSkin = false;  // "tentacle:0", else "tentacle:1"
  float baseAngle = 0.0f;      // the arm's rest direction, a world angle
  Renderable arm;              // owns its BendableQuad
  InterpolatedValue bend;      // the arm's bend angle
  InterpolatedValue aimAngle;  // the gun's direction
  Vector3f aimTarget;          // the point the gun turns to

 protected:
  // The muzzle: the distance along the angle from the position.
  static Vector3f muzzle(const Vector3f& from, float angle, float distance);
};
