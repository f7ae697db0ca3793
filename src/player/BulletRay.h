#pragma once
// A ray: a streak as long as its source skin is wide that flies at a constant speed, hits at most
// one circle in its life and flies on through it, drawn only up to the hit point, until its whole
// length has passed the hit point. The gatling's rays and the enemies' thick laser are rays; the
// ray tests the enemies' circles when it has an owner (a player's) and the ships' otherwise.
//
// Its skin is a quad of its own that shows a span of the source skin: a young ray that grows from
// its start seems to come out of the gun, and after a hit nothing is drawn beyond the hit point.
// The hit test takes the front part of the ray, rayLengthFactor of its length, or what it has
// covered so far when that is shorter.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Bullet.h"

class Quad;
class SpanQuad;

class BulletRay : public Bullet {
  XAF_DECLARE_CLASS(BulletRay)

 public:
  // The stop length until a hit.
  static constexpr float NO_STOP = 99999.0f;

  // Its own quad as skin, with no source yet; damage 1 of no type, not destroyed by its hit.
  BulletRay();

  // --- operations replaced ---
  // Flies; on the server removal out of view and after its stop, and the hit test until the first
  // hit; on clients the visible span.
  void tick(double time, double dt) override;
  // GameObject's fields, then the velocity's x and y, the stop length, the distance covered and
  // the speed, each as a 16-bit float.
  void serializeFields(Packet& packet) override;

  // --- remote call on every machine ---
  void construct(XafBase* newOwner, const Vector3f& newPosition, float angle, float newSpeed);
  // Body: the owner (which picks the circles to test), the heading, the position, the velocity,
  // the drawn rotation, the width scale, and one more shot fired in the wave's statistics, the
  // enemies' rays too.
  void local_construct(XafBase* newOwner, const Vector3f& newPosition, float angle, float newSpeed);

  // --- the skin ---
  // The quad shows the source skin; a subclass sets it in its constructor.
  void setSourceSkin(Quad* source);
  // L: the width of the source skin (0 without one).
  float getSkinLength() const;
  SpanQuad& getQuad() const;

  // --- fields, in their documented order ---
  bool bGrowFromStart = true;    // the drawn ray never reaches behind its start point
  bool bClipAtStop = true;       // after a hit the drawn ray ends at the hit point
  float rayLengthFactor = 0.8f;  // part of the skin length that the hit test takes
  float widthScale = 1.0f;       // y scale
  bool bStopped = false;         // server: the ray has hit
  bool bHitsEnemies = false;     // the ray has an owner: enemyCircles, else playerCircles
  Vector3f velocity;             // speed × direction
  float stopLength = NO_STOP;    // distance covered at the hit
  float travelled = 0.0f;        // distance covered since construction
  float speed = 0.0f;            // units per second

 private:
  // The server's test of the hit segment, the ray's front part: the first circle it hits stops
  // the ray there.
  void testHit(float length);
  // Cuts the drawn span: the tail end while the ray grows from its start, the head end past its
  // stop.
  void cutSpan(float length);
};
