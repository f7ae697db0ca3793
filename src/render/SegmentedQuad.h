#pragma once
// A strip of N vertex pairs along the x axis (tapered or bulging beams) or a closed ring of N + 1
// pairs around the centre, drawn as one triangle strip by Quad::draw: vertex pair i is vertices
// 2i and 2i + 1, and each pair forms one segment with the next.
//
// The owner sets segmentCount, sizes the vertex buffer (2N vertices for a strip, 2N + 2 for a
// ring), then calls setSkinStrip and a strip layout, or setSkinRing and layoutRing; it lays the
// mesh out again whenever its length, widths or radii change. Every layout uploads once.

#include <cstdint>

#include "render/Quad.h"

class SegmentedQuad : public Quad {
 public:
  SegmentedQuad() = default;

  // --- strips ---
  // The source's texture and texture rectangle (the size follows it), white vertices, v from
  // vMin on the top edge to vMax on the bottom edge. Uploads nothing: a layout follows.
  void setSkinStrip(const Quad* source);
  // A strip of length L from +L/2 (pair 0, widthRight across) to -L/2 (the last pair, widthLeft
  // across), the width changing linearly; widths are full widths.
  void layoutTaperedStrip(float length, float widthLeft, float widthRight);
  // The same with endWidth at both ends and middleWidth at the middle, along a half sine wave.
  void layoutBulgingStrip(float length, float endWidth, float middleWidth);

  // --- rings ---
  // The source's texture and texture rectangle, repeated `repeats` times around the ring (u from
  // 0 to repeats along the pairs), then every vertex at the centre.
  void setSkinRing(const Quad* source, float repeats);
  // The ring between the two radii (either may be the larger), counter-clockwise from the
  // positive x axis; the closing pair takes pair 0's positions.
  void layoutRing(float radius1, float radius2);

  // The strip parameter of pair i: 0 at pair 0, 1 at the last pair (0 when there is one pair).
  float stripParameter(std::int32_t i) const;

  std::int32_t segmentCount = 0;  // N

 protected:
  // The texture, the texture rectangle and the size of the source, without writing vertices (the
  // buffer may hold fewer than a quad's four).
  void takeSourceRect(const Quad* source);

 private:
  // Positions, u and the size of a strip whose half width at parameter t the function gives.
  template <typename HalfWidth>
  void layoutStrip(float length, float height, HalfWidth halfWidth);
};
