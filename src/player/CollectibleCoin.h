#pragma once
// A coin: bursts out of a killed enemy, falls, bounces off the sides and the floor of the display,
// and gives points to the ship that touches it. Bronze, silver and gold by type.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Collectible.h"

class Texture;

class CollectibleCoin : public Collectible {
  XAF_DECLARE_CLASS(CollectibleCoin)

 public:
  // One row per coin type.
  struct TypeRow {
    std::int32_t points;
    std::uint32_t colour;
    float scale;
  };
  static constexpr std::int32_t TYPE_COUNT = 3;
  static const TypeRow TYPES[TYPE_COUNT];
  static bool isCoinType(std::int32_t type) { return type >= 0 && type < TYPE_COUNT; }

  // Frame 0 of "coin", a local draw of the animation phase.
  CollectibleCoin();

  // --- operations replaced ---
  // Collection, gravity and motion; the server's bounces; the frames on clients.
  void tick(double time, double dt) override;
  // Collectible's fields, coinType, velocity x and y.
  void serializeFields(Packet& packet) override;
  // Points, colour and scale from the type; any other type is fatal.
  void netPostReplicate() override;
  // Collectible's crediting, the coin sound, coinsCollected.
  void onCollected(CollisionCircle* circle) override;

  // --- remote calls on every machine ---
  void construct(std::int32_t type, const Vector3f& where);
  void setMotion(const Vector3f& where, const Vector3f& newVelocity);
  // Bodies. construct draws the direction and the speed from the shared generator.
  void local_construct(std::int32_t type, const Vector3f& where);
  void local_setMotion(const Vector3f& where, const Vector3f& newVelocity);

  // --- fields, in their documented order ---
  Vector3f acceleration{0.0f, GRAVITY, 0.0f};
  std::int32_t coinType = TYPE_COUNT;  // none until constructed
  Texture* frames = nullptr;           // "coin"
  float animPhase = 0.0f;
  Vector3f velocity;
};
