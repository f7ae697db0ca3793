#pragma once
// A beam of yolk between two points: an 8-segment strip of "taperBeamYolk:0", texel-exact, bulging
// to twice its end width at the middle and scrolling along its length, with a flickering
// "flareSmall:3" flare at each end.

#include "render/Renderable.h"

class SegmentedQuad;

class CutsceneTaperBeam : public Renderable {
 public:
  static constexpr int SEGMENTS = 8;

  // An empty strip until setEnds; the flares as children.
  CutsceneTaperBeam();

  // Lays the beam from a to b (world points) with the current widthFactor.
  void setEnds(const Vector3f& a, const Vector3f& b);

  // Scrolls the texture and lets the flares flicker (two draws per frame, flare A first). The
  // flares are not ticked.
  void tick(double time, double dt) override;
  // The beam, then the flares.
  void render() override;

  SegmentedQuad* getStrip() const;

  float widthFactor = 1.0f;
  Renderable* flareA = nullptr;  // children
  Renderable* flareB = nullptr;
  float scrollSpeed = 256.0f;  // texels per second
  float length = 0.0f;
  float endWidth = 0.0f;
  float middleWidth = 0.0f;
};
