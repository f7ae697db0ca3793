#pragma once
// The common part of the chain shots' wobbling strips (LightningBolt, PlasmaBeam): a Quad whose
// vertex buffer holds one pair of vertices per point of the strip, drawn as one triangle strip.
// In pair i vertex 2i is the upper edge and 2i + 1 the lower one; both share x and u.
//
// The owning shot reshapes the strip with setShape and places it every frame; the strip rewrites
// its vertices in place on each tick (one discard upload) and allocates nothing after it is made.
// Until the first setShape every vertex is parked at (-1, -1) and the tick leaves them there, so
// nothing is drawn.

#include <cstdint>
#include <vector>

#include "core/UString.h"
#include "player/ChainStrip.h"

class Quad;
class Texture;

class BeamStrip : public ChainStrip {
 public:
  // One vertex pair's wobbling point, in this order.
  struct Point {
    float offset = 0.0f;  // lateral offset: y of the point's centre line
    float x = 0.0f;       // position along the strip
    float u = 0.0f;       // texture u
    float radius = 0.0f;  // wobble radius
    float phase = 0.0f;   // radians
    float speed = 0.0f;   // radians per second
  };

  // The quad the strip draws (the owned pSkin).
  Quad* getStrip() const { return strip; }
  // True once setShape has laid the strip out.
  bool isShaped() const { return bShaped; }

  float bulge = 0.0f;  // W: 0 until the first setShape, then 0.5 + 0.5 × length / skin width
  std::vector<Point> points;

 protected:
  // A strip of pairCount pairs on the texture, with its vertices parked.
  BeamStrip(Texture* texture, std::int32_t pairCount);

  // Sets the quad's size to (length, skin height), the bulge, and x and u of every point (the
  // texture repeating once per skin width), each written into both vertices of its pair; anchors
  // the quad at its left middle. The caller sets the radii and offsets.
  void layout(float length);
  // Turns the phases by dt and writes every pair: x from the point (wobbled when bMoveX), y from
  // the offset, the wobble and the half width, u shifted by uShift; then one upload.
  void writeVertices(double dt, float uShift, bool bMoveX);
  // The parameter of point i: 0 at the far end, 1 at the position.
  float pointParameter(std::int32_t i) const { return static_cast<float>(i) / static_cast<float>(points.size() - 1); }

  Quad* strip = nullptr;
  float skinWidth = 0.0f;   // width of skin 0 of the texture the strip was made with
  float skinHeight = 0.0f;  // its height
  float u0 = 0.0f;          // its left and right texture coordinates
  float u1 = 0.0f;
  bool bShaped = false;
};
