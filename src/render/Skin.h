#pragma once
// The mesh a renderable shows: a size in local units, an origin (the point of the mesh placed at
// the object's position) and an embedded vertex buffer. The base draws nothing; Quad, TiledQuad
// and the deformable meshes draw.
//
// Local units follow the logical screen: one unit is one screen unit at scale 1, x points right
// and y points up.

#include <cstdint>

#include "core/Matrix4f.h"
#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/VertexBuffer.h"

class Skin : public XafBase {
  XAF_DECLARE_CLASS(Skin)

 public:
  // An empty skin: no vertices, size 0, zero origin.
  Skin() = default;
  ~Skin() override;

  // --- virtual operations, in their documented order ---
  // Subtracts origin from the matrix's translation row.
  virtual void applyOrigin(Matrix4f& matrix) const;
  // -width/2 <= x < width/2 and -height/2 <= y < height/2; z is ignored.
  virtual bool isPointInside(float x, float y, float z) const;
  // Draws the mesh tinted with the drawing renderable's colour. Nothing here.
  virtual void draw(UColor color);
  // (width/2, height/2, 0) plus anchorOffset: the corner the bounds radius reaches.
  virtual Vector3f getBoundsCorner() const;
  // Points of the flat mesh onto the deformed mesh and back (this frame's and the previous
  // frame's deformation); unchanged here.
  virtual Vector3f warpPoint(const Vector3f& point) const { return point; }
  virtual Vector3f unwarpPoint(const Vector3f& point) const { return point; }
  virtual Vector3f warpPointPrevious(const Vector3f& point) const { return point; }
  virtual Vector3f unwarpPointPrevious(const Vector3f& point) const { return point; }

  // --- placing ---
  // Places origin so that the anchor's point of the rectangle lies on the object's position. The
  // anchors follow the numeric keypad (7 8 9 on top, 1 2 3 at the bottom; 0 and 5 the centre);
  // uses the current size, so it is called after the size is set. Another anchor is fatal.
  void setAnchor(std::int32_t anchor);

  Vector3f origin;
  Vector3f anchorOffset;  // added to the anchor point and to the bounds corner
  VertexBuffer vertexBuffer;
  float width = 0.0f;
  float height = 0.0f;
};
