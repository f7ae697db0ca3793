#pragma once
// The hit shape of a game object: a circle at a fixed offset in its owner's local space that
// follows every transform change of the owner and remembers where it was before the last one, so
// that fast objects are tested along the way they covered in one frame. Never drawn, except by its
// debug outline.
//
// Made by the owner's GameObject::attachCircle in its construct body, on every machine in the same
// order.
//
// The tests work in single precision with squared distances and change nothing but the outputs of
// hitByBeam.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "core/WatchedPointer.h"
#include "core/XafBase.h"
#include "player/GameObject.h"

class Packet;

class CollisionCircle : public XafBase {
  XAF_DECLARE_CLASS(CollisionCircle)

 public:
  CollisionCircle();

  void serializeFields(Packet& packet) override;

  // --- virtual operations, in their documented order ---
  // prevPosition = position; with an owner, position = offset through the owner's world transform.
  virtual void updatePosition();

  // --- remote calls on every machine ---
  void construct(GameObject* newOwner, const Vector3f& newOffset, float newRadius);
  void setEnabled(bool flag);
  void setPrimary(bool flag);
  void setMultiplier(float value);
  // Body of construct.
  void local_construct(GameObject* newOwner, const Vector3f& newOffset, float newRadius);

  // --- tests (the point tests inline: the collision walk runs them against every enemy circle) ---
  // The point widened by r overlaps the circle (touching is no hit).
  bool overlapsPoint(const Vector3f& point, float r) const {
    const float sum = radius + r;
    return sum * sum > squaredLength(point - position);
  }
  // This circle, along its last move, overlaps the other one.
  bool sweepHitsCircle(const CollisionCircle& other) const {
    const float diameter = 2.0f * radius;
    if (diameter * diameter > squaredLength(prevPosition - position)) return other.overlapsPoint(position, radius);
    if (radius == 0.0f) return false;
    return sweepHits(other.position, other.radius + radius);
  }
  // This circle, along its last move, overlaps the point widened by r.
  bool sweepHitsPoint(const Vector3f& point, float r) const {
    const float diameter = 2.0f * radius;
    if (diameter * diameter > squaredLength(prevPosition - position)) return overlapsPoint(point, r);
    if (radius == 0.0f) return false;
    return sweepHits(point, radius + r);
  }
  // A beam of half-width w from the origin along the angle meets the circle within the length;
  // where it stops and the angle it is turned to go to the outputs that are given.
  bool hitByBeam(const Vector3f& origin, float angle, float length, float halfWidth, float* distance = nullptr,
                 float* deflection = nullptr) const;
  // The circle lies in the wedge of that opening in front of the origin or, with the crossing flag,
  // its centre crossed the wedge's centre line since the last move.
  bool hitsWedge(const Vector3f& origin, float angle, float spread, bool bCrossing) const;

  // The debug outline (colour by state) and, when it is not 1, the multiplier.
  void drawDebug();

  GameObject* getOwner() const { return owner.get(); }

  // --- fields, in their documented order ---
  // Position and radius change through updatePosition, construct and replication alone, which
  // tell the shots' grid (CircleGrid) that the circles moved.
  Vector3f position;  // world position of the centre
  float radius = 0.0f;
  bool bEnabled = true;     // disabled circles are skipped by every walker
  bool bPrimary = false;    // the owner's main circle: the only kind that collects pickups
  float multiplier = 1.0f;  // damage multiplier of hits through this circle
  Vector3f prevPosition;    // position before the last updatePosition
  // The object that carries the circle. Watched, so that a circle whose owner went first (as a
  // peer may arrange) never reaches a freed object.
  WatchedPointerTo<GameObject> owner;
  Vector3f offset;  // centre in the owner's local space

 private:
  // Samples the move from position back toward prevPosition, about a diameter apart, against a
  // target with the sum of the radii.
  bool sweepHits(const Vector3f& target, float radiusSum) const;
  // x² + y² + z², summed in that order.
  static float squaredLength(const Vector3f& d) { return d.x * d.x + d.y * d.y + d.z * d.z; }
};
