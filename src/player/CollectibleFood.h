#pragma once
// A food item: falls and bounces like a coin, spinning, and gives points and food units to the
// ship that touches it (fifty units make a missile, as the player's record counts them).

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Collectible.h"

class CollectibleFood : public Collectible {
  XAF_DECLARE_CLASS(CollectibleFood)

 public:
  // One row per food type.
  struct TypeRow {
    std::int32_t foodValue;
    std::int32_t points;
  };
  static constexpr std::int32_t TYPE_COUNT = 9;
  static const TypeRow TYPES[TYPE_COUNT];
  static constexpr std::int32_t TYPE_DRUMSTICK = 0;   // the one that may show the red herring
  static constexpr std::int32_t TYPE_SUPER_SIZE = 8;  // gives the "Super size me!" bonus
  static bool isFoodType(std::int32_t type) { return type >= 0 && type < TYPE_COUNT; }

  // Local draws of the spin, then of the angle.
  CollectibleFood();

  // --- operations replaced ---
  // Collection, spin, gravity and motion; the server's bounces.
  void tick(double time, double dt) override;
  // Collectible's fields, foodType, velocity x and y.
  void serializeFields(Packet& packet) override;
  // Food value, points and skin from the type, then foodSpawned; any other type is fatal.
  void netPostReplicate() override;
  // Collectible's crediting, the food, the bonus of type 8, an eating sound, foodCollected.
  void onCollected(CollisionCircle* circle) override;

  // --- remote calls on every machine ---
  void construct(std::int32_t type, const Vector3f& where);
  void setMotion(const Vector3f& where, const Vector3f& newVelocity);
  // Bodies. construct draws the direction and the speed from the shared generator.
  void local_construct(std::int32_t type, const Vector3f& where);
  void local_setMotion(const Vector3f& where, const Vector3f& newVelocity);

  // Type 0 shows the red herring in a solo game whose profile has that unlockable on.
  static bool showsRedHerring();

  // --- fields, in their documented order ---
  Vector3f acceleration{0.0f, GRAVITY, 0.0f};
  std::int32_t foodValue = 0;
  std::int32_t foodType = TYPE_COUNT;  // none until constructed
  Vector3f velocity;
  float spin = 0.0f;       // radians per second
  float spinAngle = 0.0f;  // about z
};
