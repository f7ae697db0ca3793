/*
 * Builds a beam quad and two flare children once, then animates them until the beam's alpha
 * reaches 0. The public ways in lead through a private constructor that checks the kind to another
 * that does the building. Each tick scrolls the quad's texture coordinates, rescales the flares
 * with fresh random draws and writes the fading alpha into the colour.
 */
#include "effects/LaserBeam.h"

#include <algorithm>
#include <cmath>

#include "core/ErrorManager.h"
#include "core/LocalRandom.h"
#include "core/MathUtils.h"
#include "render/NamedResources.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "runtime/Xaf.h"

namespace {

constexpr UColor GREEN(0xff00ff00u);

}  // namespace

LaserBeam::LaserBeam(const Vector3f& position, float length, float angle, std::int32_t kind)
    : LaserBeam(position, length, angle, kind, false) {}

LaserBeam* LaserBeam::initGreen(const Vector3f& position, float length, float angle) {
  return new LaserBeam(position, length, angle, 0, true);
}

// The kind travels from the server with the shot: one the art has no skin for is drawn as kind 0
// rather than ending the program.
std::int32_t LaserBeam::knownKind(std::int32_t kind, bool bGreen) {
  if (bGreen) return 0;
  const Texture* texture = findTexture(u"laser");
  // Valid kinds run from 0 to one below the skin count: with 4 skins, both 4 and -1 become 0.
  return kind >= 0 && kind < static_cast<std::int32_t>(texture->skins.size()) ? kind : 0;
}

// The kind is checked here because the next constructor uses it in its initialiser list and as a
// skin index. The trailing 0 only selects that overload.
LaserBeam::LaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind, bool bGreen)
    : LaserBeam(origin, length, angle, knownKind(kind, bGreen), bGreen, 0) {}

LaserBeam::LaserBeam(const Vector3f& origin, float length, float angle, std::int32_t kind, bool bGreen, int)
    : widthFactor(bGreen ? 0.5f : static_cast<float>(kind + 1) * 0.5f) {
  setPosition(origin);
  // tick rewrites this quad's vertices, so each beam has its own and owns it; the flares use skins
  // that are looked up.
  bOwnsSkin = true;

  Texture* texture = findTexture(bGreen ? u"laserGreen" : u"laser");
  beam = new Quad();
  pSkin = beam;
  beam->pTexture = texture;
  beam->fitToSourceRect();
  const auto* source = dynamic_cast<const Quad*>(texture->skins[kind].get());
  XAF_ASSERT(source != nullptr);
  beam->bPixelExact = true;
  // A random phase along the texture, and the skin's centre row on the beam's axis.
  const float w = source->width;
  // The phase spans one texture width about zero: with w = 64, a draw of 0.25 gives -32 + 16 =
  // -16.
  beam->texelOffset.x = -w / 2 + w * localRandomFraction();
  // Source rows are divided by the hq2x factor, held to at least 1 to avoid dividing by zero. Rows
  // 0 to 32 at factor 2 give -8.
  beam->texelOffset.y =
      -static_cast<float>((source->sourceRect.top + source->sourceRect.bottom) / 2 / std::max(1, xaf->hq2x));
  beam->setSize(length, source->height);
  beam->setAnchor(4);
  rotation = Vector3f(0.0f, 0.0f, angle);
  updateXformOf(XFORM_LINEAR);

  startFlare = new Renderable();
  startFlare->pSkin = findSkin(bGreen ? u"flareSmall:0" : u"flareSmall:2");
  if (bGreen) startFlare->color = GREEN;
  startFlare->setPosition(origin);
  addChild(startFlare);

  endFlare = new Renderable();
  endFlare->pSkin = startFlare->pSkin;
  endFlare->color = startFlare->color;
  // Flares are placed in the beam's own outer space, not relative to it, so origin has to be
  // added.
  endFlare->setPosition(origin + Vector3f(length * std::cos(angle), length * std::sin(angle), 0.0f));
  addChild(endFlare);
}

void LaserBeam::tick(double time, double dt) {
  const float age = static_cast<float>(timeInState);
  Vertex* v = beam->vertexBuffer.vertexData.get();
  const float scroll = static_cast<float>(dt) * 0.5f * widthFactor;
  // Shifting all four corners equally slides the texture without stretching it.
  for (int i = 0; i < 4; ++i) v[i].u -= scroll;
  beam->vertexBuffer.upload();

  const float a = std::clamp(inverseLerpClamped(0.0f, static_cast<float>(LIFETIME), age), 0.0f, 1.0f);
  // The draws are taken one statement at a time: their order is part of the effect.
  const float r = localRandomFraction();
  startFlare->setScale2D((0.75f + 0.5f * r) * (widthFactor + 0.8f) * (1.0f - a));
  const float r2 = localRandomFraction();
  endFlare->setScale2D((0.75f + 0.5f * r2) * (2.0f * widthFactor) * (1.0f - a));

  const float t = std::clamp(age / static_cast<float>(LIFETIME), 0.0f, 1.0f);
  // The fade is quadratic while the flares shrink linearly: at 0.1 s the flares are at half size,
  // but alpha is still 255 × 0.75, cut to 191.
  const auto alpha = static_cast<std::uint32_t>(255.0f * (1.0f - t * t));
  color = UColor((color.argb & 0x00FFFFFFu) | alpha << 24);
  if (alpha == 0) bDeleted = true;

  XafBase::tick(time, dt);
}

void LaserBeam::render() {
  Renderable::render();
  XafBase::render();
}
