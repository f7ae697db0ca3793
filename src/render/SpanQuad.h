#pragma once
// A quad that shows only a span of another skin's width, cut from either end (rays that grow from
// their tail and shrink at their head). It is anchored at the full skin's right middle and keeps
// that anchor while the span changes.

#include "render/Quad.h"

class SpanQuad : public Quad {
 public:
  SpanQuad() = default;

  // Becomes a copy of the source (texture, texture rectangle, size), anchored at its right middle
  // (anchor 6).
  void setSourceSkin(Quad* source);
  // Shows the source without cutLeft units at its left end and cutRight units at its right end;
  // each cut is clamped to [0, the source's width]. Positions and u of both edges follow the
  // source's own vertices; y, v, the size and the origin stay. Uploads once.
  void setSpan(float cutLeft, float cutRight);

  Quad* pSource = nullptr;  // not owned
};
