#pragma once
// The common enemy shot: an egg flying in a straight line at a constant velocity. It has no circle
// of its own, so nothing can shoot it; the server tests it against the ships' circles and removes
// it after it hurts the first ship it meets, once it falls below the ground line (where the clients
// see it break), or once it leaves the view (silently).
//
// A shooter makes it in a body that runs on every machine, or in a server-side section:
//
//   createObject<Egg>(GC->enemyShotLayer, position, -QUARTER_TURN, speed, true, false);  // straight down, frame 0

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Bullet.h"

class Packet;

class Egg : public Bullet {
  XAF_DECLARE_CLASS(Egg)

 public:
  // The egg breaks below this height plus its own ground offset.
  static constexpr float GROUND_LINE = -210.0f;

  // One damage of no damage type, dying on its hit; the sprite "egg:0"; a ground offset of its own
  // in [-16, 0) from the local generator, so eggs do not all break on one line.
  Egg();

  // --- operations replaced ---
  // Every machine moves the egg by its velocity; the server then removes it when it is out of
  // view, breaks it below the ground line, and hits the first ship circle that swept over it.
  void tick(double time, double dt) override;
  // The game object's fields, then the velocity's x and y as 16-bit floats (z is always 0).
  void serializeFields(Packet& packet) override;

  // --- remote calls ---
  // Server and clients: the position (x and y), the heading and the speed; the two flags pick
  // the sprite frame (frameOf).
  void construct(const Vector3f& newPosition, float angle, float speed, bool bFirst, bool bSecond);
  // Clients only: the broken egg and its sound where this machine's egg is.
  void breakOnGround();
  // Bodies.
  void local_construct(const Vector3f& newPosition, float angle, float speed, bool bFirst, bool bSecond);
  void local_break();

  // The frame of "egg" the flags choose: (first ? 0 : 1) + (second ? 2 : 0).
  static std::int32_t frameOf(bool bFirst, bool bSecond);

  // --- fields ---
  Vector3f velocity;   // units per second; z is always 0
  float groundOffset;  // the server's own; never sent
};
