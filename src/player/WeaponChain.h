#pragma once
// The base of the two weapons whose shots stay alive and reach out to the enemies: the lightning
// gun and the plasma gun. Their chain shots are the weapon's children, which each power level
// rebuilds (a subclass's local_setPowerLevel). A chain weapon never sends the fire call and makes no
// shot of its own:
//   - the edges of held fire switch every chain shot on and off on every machine (two calls);
//   - each shot that the server's fire decision pays for makes every chain shot strike, and pushes
//     the ship back.
// Within the tick in which fire starts the order is: the start call, the heat, the strikes and the
// recoil.

#include "core/RuntimeClass.h"
#include "player/Weapon.h"

class BulletChain;

class WeaponChain : public Weapon {
  XAF_DECLARE_CLASS(WeaponChain)

 public:
  static constexpr float RECOIL = -8.0f;
  static constexpr float RECOIL_DECAY = 4.0f;

  // The bare weapon's values; the subclasses apply their rows.
  WeaponChain() = default;

  // --- operations replaced ---
  // Server: every chain shot strikes, in child order; then the ship recoils.
  void fire() override;
  // Server: the start and the stop calls.
  void onFireStart() override;
  void onFireStop() override;

  // --- appended virtual operations, in their documented order: the bodies of the two calls ---
  // Every machine: each chain shot becomes active, in child order.
  virtual void local_onFireStart();
  // Every machine: each chain shot becomes inactive (its target dropped, its loop fading).
  virtual void local_onFireStop();

 protected:
  // Adds a new chain shot of the weapon's owner, made by `make`, as the last child, on every machine
  // alike, from a body that runs everywhere.
  void addChainShot(BulletChain* (*make)(), const Vector3f& muzzle, float aimAngle, float coneAngle,
                    std::int32_t damage, float widthFactor);

 private:
  // Each child that is a chain shot, in child order.
  template <typename Visit>
  void forEachChainShot(Visit&& visit);
};
