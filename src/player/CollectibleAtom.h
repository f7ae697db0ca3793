#pragma once
// An atom: drifts down the display and, collected, raises the power level of the ship's weapon by
// one. One reserved for a player glows in that player's colour.

#include "core/RuntimeClass.h"
#include "core/Vector3f.h"
#include "player/Collectible.h"
#include "render/Renderable.h"

class Texture;

class CollectibleAtom : public Collectible {
  XAF_DECLARE_CLASS(CollectibleAtom)

 public:
  // Frame 0 of "atom", the glow's skin, a local draw of the animation phase.
  CollectibleAtom();

  // --- operations replaced ---
  // Collection and the fall; removal once out of view below the display (server); the frames and
  // the glow (clients).
  void tick(double time, double dt) override;
  // The glow while reserved, then the atom.
  void render() override;
  // Collectible's fields, velocity x and y.
  void serializeFields(Packet& packet) override;
  // Collectible's crediting, then one power level more, its bonuses and sound; powerupsCollected.
  void onCollected(CollisionCircle* circle) override;

  // --- remote calls on every machine ---
  void construct(const Vector3f& where);
  // Body: the place, a fall of 50 to 100 drawn from the shared generator; powerupsSpawned.
  void local_construct(const Vector3f& where);

  // --- fields, in their documented order ---
  Texture* frames = nullptr;  // "atom"
  float animPhase = 0.0f;
  Renderable glow;  // "circleBlur:1"
  Vector3f velocity;
};
