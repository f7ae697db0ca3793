#pragma once
// The short flash along one laser shot: the beam's skin stretched texel for texel from the muzzle
// along the shot, scrolling, with a flickering flare at each end. It fades out over 0.2 s and
// marks itself deleted in the first tick whose alpha truncates to 0; its spawner's layer destroys
// it with its flares. The player's laser shows skin "kind" of "laser"; the Bugle's beam is the
// green variant on "laserGreen". A local effect drawing from localRandom.

#include <cstdint>

#include "core/Vector3f.h"
#include "render/Renderable.h"

class Quad;

class LaserBeam : public Renderable {
 public:
  static constexpr double LIFETIME = 0.2;

  // The player's laser from position, length long at angle (radians about z), showing skin kind
  // of "laser"; the width factor is (kind + 1) × 0.5. A kind without a skin (it comes from a peer)
  // is drawn as kind 0.
  LaserBeam(const Vector3f& position, float length, float angle, std::int32_t kind);
  // The Bugle's green beam: skin 0 of "laserGreen", width factor 0.5, green flares.
  static LaserBeam* initGreen(const Vector3f& position, float length, float angle);

  // Scrolls the texture, shrinks the flares and fades the beam by its age before this tick's
  // advance; at alpha 0 marks itself deleted. Then the state clock and the flares tick.
  void tick(double time, double dt) override;
  // The beam, then its two flares.
  void render() override;

  float widthFactor;                 // sets the scroll speed and the flare sizes
  Renderable* startFlare = nullptr;  // child at the muzzle
  Renderable* endFlare = nullptr;    // child at the far end
  Quad* beam = nullptr;              // the owned pSkin

 private:
  LaserBeam(const Vector3f& position, float length, float angle, std::int32_t kind, bool bGreen);
  // The construction proper, for a kind the art has.
  LaserBeam(const Vector3f& position, float length, float angle, std::int32_t kind, bool bGreen, int);
  static std::int32_t knownKind(std::int32_t kind, bool bGreen);
};
