/*
 * Draws the transition as two copies of one spiral arm. Each frame with a progress other than 0
 * rebuilds three triangle strips around the origin, uploads them once and draws them under two
 * different rolls. The strips share their angles and radii, so the soft edges follow the band.
 */
#include "frontend/TransitionOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/MathUtils.h"
#include "platform/GraphicsDevice.h"
#include "render/Global.h"
#include "runtime/GameConfiguration.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

using namespace platform;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float SPIRAL_ANGLE = 4.0f * PI;  // two turns from the outer end to the centre
constexpr UColor BLACK{0xff000000u};
constexpr UColor CLEAR{0x00000000u};
// The soft edges widen the band by a quarter of its width on each side.
constexpr float SOFT_WIDENING = 1.25f;

ScreenTransition* makeTransitionOverlay() { return new TransitionOverlay; }
// Constructed at static initialisation, it hands the seam the factory for this overlay.
const ScreenTransitionSeam::Filler transitionSeam(&makeTransitionOverlay);

void setVertex(VertexBuffer& strip, std::int32_t index, float radius, float cosine, float sine, UColor color) {
  strip.vertexData[index] = Vertex{radius * cosine, radius * sine, 0.0f, color, 0.0f, 0.0f};
}

// Without the globals the soft edges are drawn.
bool isHighDetailOption() { return global == nullptr || global->gameConfiguration->detail >= 1; }

}  // namespace

TransitionOverlay::TransitionOverlay() = default;

void TransitionOverlay::render() {
  if (progress == 0.0f) return;
  if (!xaf || !xaf->pXafGraphics || !xaf->pXafGraphics->dxDevice) return;
  buildStrips();
  const bool bSoftEdges = isHighDetailOption();
  drawArm(PI / 4.0f, bSoftEdges);
  drawArm(5.0f * PI / 4.0f, bSoftEdges);
}

void TransitionOverlay::buildStrips() {
  for (VertexBuffer* strip : {&band, &outerEdge, &innerEdge}) strip->resize(STRIP_VERTICES);
  const XafGraphics& graphics = *xaf->pXafGraphics;
  const float halfWidth = static_cast<float>(graphics.screenWidth / 2);
  const float halfHeight = static_cast<float>(graphics.screenHeight / 2);
  // An 800 × 600 screen gives 500, so at full progress the arms lie 125 apart, less than the
  // band's 150.
  const float cornerDistance = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
  const float a = inverseLerpClamped(0.0f, 0.5f, progress);
  const float b = inverseLerpClamped(0.5f, 1.0f, progress);
  for (std::int32_t i = 0; i < STEPS; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(STEPS - 1);
    // At progress 0.25, a is 0.5 and the arm ends at 2π, one turn in from its outer end.
    const float theta = SPIRAL_ANGLE * (1.0f - a * t);
    // At progress 0.75 the width runs from 112.5 at the outer end to 56.25 at the inner one.
    const float w = BAND_WIDTH * progress * (1.0f - t * (1.0f - b));
    const float r = cornerDistance * theta / SPIRAL_ANGLE + w * (1.0f - t) / 2.0f;
    // A negative radius would put the vertex on the opposite side of the centre.
    const float inner = std::max(r - w, 0.0f);
    // With r 300 and inner 200, the soft edges reach out to 325 and in to 175.
    const float outerSoft = inner + SOFT_WIDENING * (r - inner);
    const float innerSoft = r + SOFT_WIDENING * (inner - r);
    const float c = std::cos(theta), s = std::sin(theta);
    setVertex(band, 2 * i, r, c, s, BLACK);
    setVertex(band, 2 * i + 1, inner, c, s, BLACK);
    setVertex(outerEdge, 2 * i, outerSoft, c, s, CLEAR);
    // One unit of overlap with the band keeps a gap from opening between them.
    setVertex(outerEdge, 2 * i + 1, r - 1.0f, c, s, BLACK);
    setVertex(innerEdge, 2 * i, inner + 1.0f, c, s, BLACK);
    setVertex(innerEdge, 2 * i + 1, innerSoft, c, s, CLEAR);
  }
  for (VertexBuffer* strip : {&band, &outerEdge, &innerEdge}) strip->upload();
}

void TransitionOverlay::drawArm(float roll, bool bSoftEdges) {
  setRoll(roll);
  // Sets the arm's world transform; without a skin it draws nothing itself.
  Renderable::render();
  XafGraphics& graphics = *xaf->pXafGraphics;
  GraphicsDevice& device = *graphics.dxDevice;
  // The strips carry their colours in their vertices: the stage modulates an untextured white by
  // them (the screenshot's mask pass keeps its own stage).
  if (!graphics.bAlphaMaskMode) {
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  // The opaque band needs no blending; it is switched on again before the early return, so it ends
  // up on with or without soft edges.
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  band.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  if (!bSoftEdges) return;
  outerEdge.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
  innerEdge.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
}
