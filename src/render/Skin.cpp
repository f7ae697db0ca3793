/*
 * Supplies the base behaviour of a mesh: a centred rectangle for hit tests, an origin shift and an
 * empty draw. The origin is worked out from the size once, so a later resize needs setAnchor
 * again.
 */
#include "render/Skin.h"

#include "core/ErrorManager.h"

XAF_REGISTER_CLASS(Skin, XafBase)

Skin::~Skin() = default;

void Skin::applyOrigin(Matrix4f& matrix) const {
  matrix.m[3][0] -= origin.x;
  matrix.m[3][1] -= origin.y;
  matrix.m[3][2] -= origin.z;
}

bool Skin::isPointInside(float x, float y, float) const {
  return -width / 2 <= x && x < width / 2 && -height / 2 <= y && y < height / 2;
}

void Skin::draw(UColor) {}

Vector3f Skin::getBoundsCorner() const {
  return Vector3f(width / 2 + anchorOffset.x, height / 2 + anchorOffset.y, anchorOffset.z);
}

void Skin::setAnchor(std::int32_t anchor) {
  XAF_ASSERT(anchor >= 0 && anchor <= 9);
  // Keypad columns: 1 4 7 left, 2 5 8 middle, 3 6 9 right; rows: 7 8 9 top, 1 2 3 bottom.
  float x = 0.0f, y = 0.0f;
  if (anchor != 0) {
    // Anchor 6 gives column 2 and row 1, hence x = width / 2 and y = 0, the middle of the right
    // edge.
    const int column = (anchor - 1) % 3;  // 0 left, 1 middle, 2 right
    const int row = (anchor - 1) / 3;     // 0 bottom, 1 middle, 2 top
    x = static_cast<float>(column - 1) * (width / 2);
    y = static_cast<float>(row - 1) * (height / 2);
  }
  origin = anchorOffset + Vector3f(x, y, 0.0f);
}
