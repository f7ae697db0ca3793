#pragma once
// A gift: a box with a bow that drifts down the display and, collected, switches the ship to the
// weapon it carries at the same power level, or raises the level by one when it carries the
// ship's own weapon.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Collectible.h"
#include "render/Renderable.h"

class Texture;

class CollectibleGift : public Collectible {
  XAF_DECLARE_CLASS(CollectibleGift)

 public:
  // The box and bow colours of each weapon type.
  struct Colours {
    std::uint32_t box;
    std::uint32_t bow;
  };
  static constexpr std::int32_t TYPE_COUNT = 7;
  static const Colours COLOURS[TYPE_COUNT];
  static bool isGiftType(std::int32_t type) { return type >= 0 && type < TYPE_COUNT; }

  // Frame 0 of the box, a local draw of the animation phase.
  CollectibleGift();

  // --- operations replaced ---
  // Collection and the fall; removal once out of view below the display (server); the frames of
  // the box and the bow (clients).
  void tick(double time, double dt) override;
  // The box, then the bow over it.
  void render() override;
  // Collectible's fields, weaponType, velocity x and y.
  void serializeFields(Packet& packet) override;
  // The colours of the weapon type; any other type is fatal.
  void netPostReplicate() override;
  // Collectible's crediting, then the weapon, its bonuses and sound; powerupsCollected.
  void onCollected(CollisionCircle* circle) override;

  // --- remote calls on every machine ---
  void construct(std::int32_t type, const Vector3f& where);
  // Body: the type, the place, a fall of 50 to 100 drawn from the shared generator; powerupsSpawned.
  void local_construct(std::int32_t type, const Vector3f& where);

  // --- fields, in their documented order ---
  Texture* boxFrames = nullptr;  // "giftbox"
  Texture* bowFrames = nullptr;  // "giftbow", as many frames as the box
  Renderable bow;
  float animPhase = 0.0f;
  std::int32_t weaponType = TYPE_COUNT;  // none until constructed
  Vector3f velocity;
};
