#pragma once
// The screen transition's look: a double spiral of black bands that winds in from the screen's
// corners as the progress rises from 0 to 1 and unwinds as it falls. Over the first half of the
// progress each arm grows inwards to its full two turns with a tapering inner end; over the second
// half it widens until the band is 150 units wide along its whole length and, with the other arm
// half a turn away, covers the screen. The band is drawn opaque; on the High detail level soft
// edges a quarter of its width wide fade it out on both sides.
//
// The progress itself follows the target as in ScreenTransition.

#include <cstdint>

#include "render/ScreenTransition.h"
#include "render/VertexBuffer.h"

class TransitionOverlay : public ScreenTransition {
 public:
  // Points along each arm, and vertices of each strip (two per point).
  static constexpr std::int32_t STEPS = 128;
  static constexpr std::int32_t STRIP_VERTICES = 2 * STEPS;
  // The band's width at full progress.
  static constexpr float BAND_WIDTH = 150.0f;

  TransitionOverlay();

  // Nothing at progress 0; otherwise the three strips built for the progress and uploaded, then
  // both arms drawn.
  void render() override;

  // --- the strips of the current frame ---
  VertexBuffer band;       // opaque black between the outer and the inner radius
  VertexBuffer outerEdge;  // transparent beyond the band fading to black at its outer radius
  VertexBuffer innerEdge;  // black at its inner radius fading to transparent inside it

 private:
  // Fills and uploads the three strips for the current progress.
  void buildStrips();
  // One arm at this roll: its transform, the band without blending, the edges with it.
  void drawArm(float roll, bool bSoftEdges);
};
