#pragma once
// One beam of the laser weapon, the weakest of its four grades (BulletLaserA, B and C are the
// stronger and wider ones). The beam is a persistent shot: it stands at its muzzle offset as a child
// of the weapon, draws nothing itself, and hits instantly each time the weapon strikes with it: the
// server traces it from its world origin along its angle and hits the nearest enemy circle on the
// line; the clients then draw a short flash of the beam, as long as the trace went.
//
//   beam->construct(player, Vector3f(0.0f, 12.0f, 0.0f), 1.5707964f);   // owner, muzzle, angle
//   beam->strike();                                                    // server, per weapon shot

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/BulletPersistent.h"

class BulletLaser : public BulletPersistent {
  XAF_DECLARE_CLASS(BulletLaser)

 public:
  // Kind 0, half-width 4, damage 100 of the pellet type.
  BulletLaser();

  // --- the appended virtual operation ---
  // Server: the nearest eligible enemy circle that the beam of beamHalfWidth meets within the
  // display height is hit (ties to the earlier circle in list order); the clients are told to show
  // the beam, whether or not it hit; one more shot fired in the wave's statistics.
  virtual void strike();

  // --- remote calls ---
  // Server and clients: local_construct.
  void construct(XafBase* newOwner, const Vector3f& muzzle, float angle);
  // Clients only: local_showBeam.
  void showBeam(bool bHit, float length, float deflection);
  // The owner, the muzzle offset as the position, the direction.
  void local_construct(XafBase* newOwner, const Vector3f& muzzle, float angle);
  // A LaserBeam of beamKind from this machine's world origin, length long along the direction, in
  // the controller's beam layer. Whether it hit, and how the circle turned it, do not change the
  // look.
  void local_showBeam(bool bHit, float length, float deflection);

  // --- fields, in their documented order ---
  std::int32_t beamKind = 0;   // the look of the flash (LaserBeam's kind)
  float beamHalfWidth = 4.0f;  // of the traced beam
};
