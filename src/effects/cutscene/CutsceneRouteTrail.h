#pragma once
// The hero's route drawn on the galaxy map: a band of the "ladder" texture as wide as its first
// skin is tall, laid along a path from its start to a distance, the texture repeating along it every
// texture width. The map scenes lay it again each frame while the hero travels.

#include "render/Renderable.h"

class BezierPath;
class Quad;

class CutsceneRouteTrail : public Renderable {
 public:
  // Points along the path this far apart carry a pair of vertices.
  static constexpr float STEP = 12.0f;

  // The owned quad of "ladder", fitted to its first skin's rectangle.
  CutsceneRouteTrail();

  // Replaces the quad's vertices by a strip of 2 × (distance / 12 + 2) vertices (distance clamped
  // to at least 0) along the path, uploaded in one write.
  void update(const BezierPath& path, float distance);

  Quad* getQuad() const;
};
