/*
 * Trims a copy of another quad by moving its left and right edges. setSourceSkin comes first, and
 * the source must outlive this quad because setSpan reads its vertices on each call.
 */
#include "render/SpanQuad.h"

#include "core/ErrorManager.h"
#include "core/MathUtils.h"

void SpanQuad::setSourceSkin(Quad* source) {
  XAF_ASSERT(source != nullptr);
  pSource = source;
  pTexture = source->pTexture;
  texCoords = source->texCoords;
  fitToSourceRect();
  setAnchor(6);
}

void SpanQuad::setSpan(float cutLeft, float cutRight) {
  XAF_ASSERT(pSource != nullptr);
  const Vertex& s0 = pSource->vertexBuffer.vertexData[0];  // the source's top left
  const Vertex& s1 = pSource->vertexBuffer.vertexData[1];  // and top right
  const float w = pSource->width;
  Vertex* v = vertexBuffer.vertexData.get();
  // For a source from x = -50 to 50, cutting 30 from each end leaves -20 to 20.
  v[0].x = v[2].x = remapClamped(s0.x, s1.x, 0.0f, w, cutLeft);
  v[0].u = v[2].u = remapClamped(s0.u, s1.u, 0.0f, w, cutLeft);
  v[1].x = v[3].x = remapClamped(s1.x, s0.x, 0.0f, w, cutRight);
  v[1].u = v[3].u = remapClamped(s1.u, s0.u, 0.0f, w, cutRight);
  vertexBuffer.upload();
}
