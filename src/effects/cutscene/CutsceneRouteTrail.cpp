/*
 * Lays a textured band along a path as a strip of vertex pairs, rewritten whole on every update.
 * The constructor gives the trail a quad of its own, and update() takes the band's width from the
 * texture's first skin.
 */
#include "effects/cutscene/CutsceneRouteTrail.h"

#include <algorithm>
#include <cmath>

#include "core/MathUtils.h"
#include "render/BezierPath.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Texture.h"

CutsceneRouteTrail::CutsceneRouteTrail() {
  Quad* source = findQuad(u"ladder:0");
  // A new quad, because update() overwrites the vertices of the one it holds and would otherwise
  // change the quad found by name.
  auto* quad = new Quad;
  quad->pTexture = source->pTexture;
  quad->setSourceRect(source->sourceRect);
  pSkin = quad;
  bOwnsSkin = true;
  updateXform();
}

Quad* CutsceneRouteTrail::getQuad() const { return static_cast<Quad*>(pSkin); }

void CutsceneRouteTrail::update(const BezierPath& path, float distance) {
  distance = std::max(distance, 0.0f);
  // One pair per whole step, one for the start and one for the end: a distance of 30 gives 2 + 2 =
  // 4 pairs, at 0, 12, 24 and 30, the last held back from 36 by the min below.
  const std::int32_t pairs = static_cast<std::int32_t>(distance / STEP) + 2;
  Quad* quad = getQuad();
  const Texture* texture = quad->pTexture;
  Quad* first = static_cast<Quad*>(texture->skins.at(0).get());
  const float halfWidth = first->height * 0.5f;
  const float textureWidth = static_cast<float>(texture->realWidth);
  const float vFar = first->height / static_cast<float>(texture->realHeight);

  VertexBuffer& buffer = quad->vertexBuffer;
  buffer.resize(2 * pairs);
  Vertex* vertex = buffer.vertexData.get();
  for (std::int32_t i = 0; i < 2 * pairs; ++i) {
    const float s = STEP * static_cast<float>(i / 2);
    Vector3f point;
    float heading = 0.0f;
    path.evaluate(point, std::min(s, distance), &heading);
    const float side = heading + (i % 2 == 0 ? QUARTER_TURN : -QUARTER_TURN);
    vertex[i] = Vertex{point.x + halfWidth * std::cos(side),
                       point.y + halfWidth * std::sin(side),
                       point.z,
                       UColor(0xffffffffu),
                       s / textureWidth,
                       i % 2 == 0 ? 0.0f : vFar};
  }
  buffer.upload();
}
