#include "render/Renderable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "core/PropertyFloat.h"
#include "core/PropertyPointer.h"
#include "core/PropertyUColor.h"
#include "platform/GraphicsDevice.h"
#include "render/Camera.h"
#include "render/Context.h"
#include "render/Skin.h"
#include "runtime/FocusManager.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

using namespace platform;

XAF_REGISTER_CLASS(Renderable, XafBase)

namespace {

// The engine's debug bits that a renderable reads or adds for itself.
constexpr std::int32_t DEBUG_FOCUS_OUTLINE = 0x08;  // the vertex buffer outlines the mesh
constexpr std::int32_t DEBUG_HOVER_CIRCLE = 0x10;   // the collision circle, dashed
constexpr std::int32_t DEBUG_BOUNDS_CIRCLE = 0x20;  // the bounds circle with two crosses
constexpr std::int32_t DEBUG_OVERLAY = 0x40;        // the vertex buffer overlays the mesh
constexpr std::int32_t DEBUG_FRESH_XFORMS = 0x80;   // overlay objects updated this frame

constexpr int CIRCLE_POINTS = 64;
constexpr float CIRCLE_TURN = 6.28f;

const Vector3f ONE(1.0f, 1.0f, 1.0f);

// Equal to the bit (a sign of zero and a NaN's payload count): what the same computation gives.
template <typename T>
bool sameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool isIdentity(const Matrix4f& matrix) {
  // The identity itself, as nearly every object has it, is one comparison of its bytes.
  static const Matrix4f identity = Matrix4f::identity();
  if (sameBits(matrix, identity)) return true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (matrix.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

// matrix * Matrix4f::rotationYawPitchRoll(0, 0, roll): a turn about z alone changes each row's
// first two entries, by one sine and cosine. The whole product would add zero terms besides,
// which change no finite value: at most the sign of an entry that is zero. Every machine runs
// this same path, so their transforms stay the same to the bit.
void turnAboutZ(Matrix4f& matrix, float roll) {
  const float s = std::sin(roll), c = std::cos(roll);
  for (auto& row : matrix.m) {
    const float a = row[0], b = row[1];
    row[0] = a * c - b * s;
    row[1] = a * s + b * c;
  }
}

// matrix × Scaling(s): each column scaled.
void scaleColumns(Matrix4f& matrix, const Vector3f& s) {
  for (auto& row : matrix.m) {
    row[0] *= s.x;
    row[1] *= s.y;
    row[2] *= s.z;
  }
}

// The colour with its alpha halved.
UColor halfAlpha(UColor color, std::uint32_t rgb) {
  return UColor(static_cast<std::uint32_t>(color.getAlpha() / 2) << 24 | (rgb & 0xffffff));
}

}  // namespace

Renderable::Renderable() = default;

Renderable::~Renderable() {
  if (bOwnsSkin && pSkin) {
    pSkin->destroy();
    pSkin = nullptr;
  }
}

// ---- transform -------------------------------------------------------------------------------------

void Renderable::updateXform() {
  if (xaf) {
    ++xaf->visualUpdates;
    xformFrame = xaf->frameNumber;
  }
  calcXform();
  calcBounds();
}

float Renderable::aspectCorrection() const {
  // Shapes keep their proportions when the viewport's aspect differs from the logical screen's.
  if (xaf && xaf->pXafGraphics && xaf->pXafGraphics->viewportAspect != 0.0f)
    return xaf->pXafGraphics->fovAspect / xaf->pXafGraphics->viewportAspect;
  return 1.0f;
}

void Renderable::applyLocalLinear(Matrix4f& matrix, float correction) const {
  if (scaleMode == 1)
    scaleColumns(matrix, Vector3f(scale.x, scale.y * correction, scale.z));
  else if (scale != ONE)
    scaleColumns(matrix, scale);
  if (rotation.x == 0.0f && rotation.y == 0.0f) {
    if (rotation.z != 0.0f) turnAboutZ(matrix, rotation.z);
  } else {
    matrix = matrix * Matrix4f::rotationYawPitchRoll(rotation.y, rotation.x, rotation.z);
  }
  if (stretch != ONE) scaleColumns(matrix, stretch);
}

void Renderable::calcLocalXform(Matrix4f& matrix) {
  applyLocalLinear(matrix, scaleMode == 1 ? aspectCorrection() : 1.0f);
  matrix.m[3][0] += position.x;
  matrix.m[3][1] += position.y;
  matrix.m[3][2] += position.z;
}

void Renderable::updateXformOf(std::uint8_t inputs) {
  xformChanges |= static_cast<std::uint8_t>(inputs | CHANGED_BY_SETTER);
  updateXform();
  // An override that did not reach calcXform leaves the inputs' bits raised, never the mark.
  xformChanges &= static_cast<std::uint8_t>(~CHANGED_BY_SETTER);
}

void Renderable::calcXform() {
  // After fields were written where they stand, every input is looked at.
  const std::uint8_t changes = (xformChanges & CHANGED_BY_SETTER) ? xformChanges : static_cast<std::uint8_t>(XFORM_ALL);
  xformChanges = 0;
  // The inputs looked at are compared to the bit where they stand: a kept part is exactly what
  // computing it again gives. The skin's origin and the viewport's aspect change outside this
  // object and are always compared.
  const float correction = scaleMode == 1 ? aspectCorrection() : 1.0f;
  // Without a skin the origin is zero, which subtracts nothing, as a skin's zero origin does.
  const Vector3f origin = pSkin ? pSkin->origin : Vector3f();
  const bool bLinearChanged = !bLinearKept || !sameBits(origin, linearInputs.origin) ||
                              !sameBits(correction, linearInputs.aspectCorrection) ||
                              ((changes & XFORM_LINEAR) &&
                               (!sameBits(rotation, linearInputs.rotation) || !sameBits(scale, linearInputs.scale) ||
                                !sameBits(stretch, linearInputs.stretch) || scaleMode != linearInputs.scaleMode)) ||
                              ((changes & XFORM_PRE) && !sameBits(preXform, linearInputs.preXform));
  if (bLinearChanged) {
    linearXform = preXform;
    if (pSkin) pSkin->applyOrigin(linearXform);
    applyLocalLinear(linearXform, correction);
    linearInputs.preXform = preXform;
    linearInputs.origin = origin;
    linearInputs.rotation = rotation;
    linearInputs.scale = scale;
    linearInputs.stretch = stretch;
    linearInputs.aspectCorrection = correction;
    linearInputs.scaleMode = scaleMode;
    bLinearKept = true;
  }
  // A postXform other than the identity is taken as changed whenever it is looked at.
  bool bPostChanged = false;
  if (changes & XFORM_POST) {
    const bool bIdentity = isIdentity(postXform);
    bPostChanged = !bIdentity || !bPostIdentity;
    bPostIdentity = bIdentity;
  }
  if (!bLinearChanged && !bPostChanged && bXformIsLinearMoved) {
    // A move alone: the last row is the kept part's moved again, the rest stays.
    if ((changes & XFORM_POSITION) && !sameBits(position, keptPosition)) {
      keptPosition = position;
      const float x = linearXform.m[3][0] + position.x, y = linearXform.m[3][1] + position.y,
                  z = linearXform.m[3][2] + position.z;
      if (!sameBits(x, xform.m[3][0]) || !sameBits(y, xform.m[3][1]) || !sameBits(z, xform.m[3][2])) {
        xform.m[3][0] = x;
        xform.m[3][1] = y;
        xform.m[3][2] = z;
        bInverseKept = bBoundsKept = false;
      }
    }
  } else {
    Matrix4f next = linearXform;
    next.m[3][0] += position.x;
    next.m[3][1] += position.y;
    next.m[3][2] += position.z;
    if (!bPostIdentity) next = next * postXform;
    keptPosition = position;
    bXformIsLinearMoved = bPostIdentity;
    if (!sameBits(next, xform)) {
      xform = next;
      bInverseKept = bBoundsKept = false;
    }
  }
  keepInverse();
  if (bSingularXform && !bSingularLogged) {
    bSingularLogged = true;
    XAF_LOG(u"Matrix inversion failed.");
  }
}

bool Renderable::xformInputsKept() const {
  if (!bLinearKept) return true;
  if (!sameBits(position, keptPosition) || !sameBits(rotation, linearInputs.rotation) ||
      !sameBits(scale, linearInputs.scale) || !sameBits(stretch, linearInputs.stretch) ||
      scaleMode != linearInputs.scaleMode || !sameBits(preXform, linearInputs.preXform))
    return false;
  if (isIdentity(postXform) != bPostIdentity) return false;
  if (bPostIdentity) return true;
  // A postXform other than the identity: the transform is still the one made with it.
  Matrix4f next = linearXform;
  next.m[3][0] += position.x;
  next.m[3][1] += position.y;
  next.m[3][2] += position.z;
  return sameBits(next * postXform, xform);
}

void Renderable::keepInverse() {
  if (!bHasInvXform || bInverseKept) return;
  if (xaf) ++xaf->inverseTransforms;
  // An object scaled to 0 is a normal animation state: it keeps no inverse while it lasts and
  // takes no pointer or containment tests, instead of ending the program.
  bSingularXform = !xform.getInverse(invXform);
  bInverseKept = true;
}

void Renderable::calcBounds() {
  if (bSkipVisibility) return;
  if (!pSkin) {
    boundsCentre = xform.transformCoord(Vector3f());
    boundsRadius = 0.0f;
    bBoundsKept = false;
    return;
  }
  const Vector3f corner = pSkin->getBoundsCorner();
  if (bBoundsKept && boundsSkin == pSkin && sameBits(boundsAnchor, pSkin->anchorOffset) &&
      sameBits(boundsCorner, corner))
    return;
  boundsCentre = xform.transformCoord(pSkin->anchorOffset);
  boundsRadius = xform.transformCoord(corner).distance(boundsCentre);
  boundsSkin = pSkin;
  boundsAnchor = pSkin->anchorOffset;
  boundsCorner = corner;
  bBoundsKept = true;
}

void Renderable::calcVisibility() {
  if (bSkipVisibility) {
    bVisible = true;
    return;
  }
  Context* context = Context::getCurrent();
  if (!context || !context->pCamera) {
    // Nothing to cull against.
    bVisible = true;
    return;
  }
  const WorldRect view = context->pCamera->getViewRect(boundsCentre.z);
  bVisible = boundsCentre.x + boundsRadius >= view.left && boundsCentre.x - boundsRadius <= view.right &&
             boundsCentre.y - boundsRadius <= view.top && boundsCentre.y + boundsRadius >= view.bottom;
}

// ---- tests -----------------------------------------------------------------------------------------

bool Renderable::isPointInside(const Vector3f& point) {
  if (!pSkin) return false;
  const Vector3f local = world2local(point);
  if (bSingularXform) return false;
  return pSkin->isPointInside(local.x, local.y, local.z);
}

bool Renderable::isPointInsideBounds(const Vector3f& point, float factor) {
  XAF_ASSERT(!bSkipVisibility);
  return boundsCentre.isWithin(point, boundsRadius * factor);
}

bool Renderable::isPointInsideCollisionBounds(const Vector3f& point) {
  XAF_ASSERT(!bSkipVisibility);
  return boundsCentre.isWithin(point, boundsRadius * collisionSensitivity);
}

bool Renderable::collide(Renderable* other) {
  XAF_ASSERT(!bSkipVisibility && !other->bSkipVisibility);
  if (xaf) ++xaf->collisionTests;
  return boundsCentre.isWithin(other->boundsCentre,
                               boundsRadius * collisionSensitivity + other->boundsRadius * other->collisionSensitivity);
}

Vector3f Renderable::local2world(const Vector3f& point) {
  return xform.transformCoord(pSkin ? pSkin->warpPoint(point) : point);
}

Vector3f Renderable::world2local(const Vector3f& point) {
  XAF_ASSERT(bHasInvXform);
  if (bSingularXform) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    return Vector3f(none, none, none);
  }
  const Vector3f local = invXform.transformCoord(point);
  return pSkin ? pSkin->unwarpPoint(local) : local;
}

bool Renderable::isUnderPointer() {
  if (bSkipVisibility || !bHasInvXform || bSingularXform) return false;
  return isPointInside(static_cast<Context*>(findContext())->pointerPos);
}

// ---- setters ---------------------------------------------------------------------------------------

void Renderable::setScale2D(float s) {
  scale.x = scale.y = s;
  updateXformOf(XFORM_LINEAR);
}

void Renderable::setStretch(float x, float y, float z) {
  stretch = Vector3f(x, y, z);
  updateXformOf(XFORM_LINEAR);
}

Vector3f Renderable::getStretch() { return stretch; }

void Renderable::setRoll(float radians) {
  rotation.z = radians;
  updateXformOf(XFORM_LINEAR);
}

void Renderable::setScaleMode(std::int32_t mode) {
  scaleMode = mode;
  updateXformOf(XFORM_LINEAR);
}

void Renderable::setStretch2D(float s) {
  stretch.x = stretch.y = s;
  updateXformOf(XFORM_LINEAR);
}

void Renderable::setPreXform(const Matrix4f& matrix) {
  preXform = matrix;
  updateXformOf(XFORM_PRE);
}

void Renderable::setPostXform(const Matrix4f& matrix) {
  postXform = matrix;
  updateXformOf(XFORM_POST);
}

void Renderable::setPosition(float x, float y, float z) {
  position = Vector3f(x, y, z);
  updateXformOf(XFORM_POSITION);
}

void Renderable::setScale(float x, float y, float z) {
  scale = Vector3f(x, y, z);
  updateXformOf(XFORM_LINEAR);
}

void Renderable::setSkin(Skin* skin) {
  if (skin == pSkin) return;
  pSkin = skin;
  updateXformOf(0);
}

void Renderable::setPlacement(Skin* skin, const Vector3f* newPosition, const Vector3f* newRotation,
                              const Vector3f* newScale, const Matrix4f* newPostXform) {
  if (skin) pSkin = skin;
  if (newPosition) position = *newPosition;
  if (newRotation) rotation = *newRotation;
  if (newScale) scale = *newScale;
  if (newPostXform) postXform = *newPostXform;
  updateXformOf(static_cast<std::uint8_t>((newPosition ? XFORM_POSITION : 0) |
                                          (newRotation || newScale ? XFORM_LINEAR : 0) |
                                          (newPostXform ? XFORM_POST : 0)));
}

// ---- drawing ---------------------------------------------------------------------------------------

void Renderable::setupTextureStages() {
  XafGraphics* graphics = xaf->pXafGraphics;
  if (!graphics || !graphics->dxDevice || graphics->bAlphaMaskMode) return;
  GraphicsDevice& device = *graphics->dxDevice;
  device.SetTextureStageState(0, D3DTSS_COLOROP,
                              (color.argb & 0xffffff) == 0xffffff ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, color.getAlpha() == 0xff ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
}

void Renderable::render() {
  if (bHidden) return;
  calcVisibility();
  ++xaf->renderablesConsidered;
  if (!bVisible) return;
  ++xaf->renderablesDrawn;

  setupTextureStages();

  // The debug bits are this object's alone while it draws.
  const std::int32_t savedDebugLevel = xaf->debugLevel;
  if ((xaf->debugLevel & DEBUG_FRESH_XFORMS) && xformFrame == xaf->frameNumber) xaf->debugLevel |= DEBUG_OVERLAY;
  if (!xaf->bRelease && xaf->pFocusManager) {
    if (xaf->pFocusManager->getHover() == this) xaf->debugLevel |= DEBUG_HOVER_CIRCLE | DEBUG_OVERLAY;
    if (xaf->pFocusManager->getFocus() == this) xaf->debugLevel |= DEBUG_FOCUS_OUTLINE;
  }

  XafGraphics* graphics = xaf->pXafGraphics;
  if (graphics && graphics->dxDevice) {
    const D3DMATRIX world = xform.toDeviceMatrix();
    graphics->dxDevice->SetTransform(D3DTS_WORLD, &world);
    if (pSkin) pSkin->draw(color);
    if (!bSkipVisibility) drawDebugCircles(xaf->debugLevel);
  }
  xaf->debugLevel = savedDebugLevel;
}

void Renderable::drawDebugCircles(std::int32_t debugBits) {
  if (debugBits & DEBUG_HOVER_CIRCLE) {
    Vertex points[CIRCLE_POINTS];
    const float radius = boundsRadius * collisionSensitivity;
    const UColor red = halfAlpha(color, 0xff0000);
    for (int i = 0; i < CIRCLE_POINTS; ++i) {
      const float angle = static_cast<float>(i + 1) * CIRCLE_TURN / CIRCLE_POINTS;
      points[i] = Vertex{boundsCentre.x + radius * std::cos(angle),
                         boundsCentre.y + radius * std::sin(angle),
                         position.z,
                         red,
                         0.0f,
                         0.0f};
    }
    drawImmediate(points, CIRCLE_POINTS, PRIMITIVE_LINELIST);
  }
  if (debugBits & DEBUG_BOUNDS_CIRCLE) {
    Vertex points[CIRCLE_POINTS + 8];
    const UColor tint = halfAlpha(color, color.argb);
    for (int i = 0; i < CIRCLE_POINTS; ++i) {
      const float angle = static_cast<float>(i) * CIRCLE_TURN / CIRCLE_POINTS;
      points[i] = Vertex{boundsCentre.x + boundsRadius * std::cos(angle),
                         boundsCentre.y + boundsRadius * std::sin(angle),
                         position.z,
                         tint,
                         0.0f,
                         0.0f};
    }
    auto cross = [&points](int at, const Vector3f& centre, float arm, UColor crossColor) {
      points[at] = Vertex{centre.x - arm, centre.y, centre.z, crossColor, 0.0f, 0.0f};
      points[at + 1] = Vertex{centre.x + arm, centre.y, centre.z, crossColor, 0.0f, 0.0f};
      points[at + 2] = Vertex{centre.x, centre.y - arm, centre.z, crossColor, 0.0f, 0.0f};
      points[at + 3] = Vertex{centre.x, centre.y + arm, centre.z, crossColor, 0.0f, 0.0f};
    };
    cross(CIRCLE_POINTS, position, 3.0f, UColor(0x80ffffff));
    cross(CIRCLE_POINTS + 4, boundsCentre, 2.0f, UColor(0x80ff0000));
    drawImmediate(points, CIRCLE_POINTS + 8, PRIMITIVE_LINELIST);
  }
}

// ---- replication and properties ------------------------------------------------------------------

void Renderable::netSerialize(Packet& packet) {
  XafBase::netSerialize(packet);
  if (!packet.isWriting()) updateXform();
}

void Renderable::addPropertiesTo(PropertyContainer* container) {
  XafBase::addPropertiesTo(container);
  container->addChild(new PropertyFloat(u"collisionSensitivity", 0, &collisionSensitivity));
  for (auto [name, vector] : {std::pair<const char16_t*, Vector3f*>{u"position", &position},
                              std::pair<const char16_t*, Vector3f*>{u"rotation", &rotation},
                              std::pair<const char16_t*, Vector3f*>{u"scale", &scale}}) {
    auto* group = new PropertyContainer(name, 0);
    group->addChild(new PropertyFloat(u"x", 0, &vector->x));
    group->addChild(new PropertyFloat(u"y", 0, &vector->y));
    group->addChild(new PropertyFloat(u"z", 0, &vector->z));
    container->addChild(group);
  }
  container->addChild(new PropertyUColor(u"color", 0, &color));
  if (!bOwnsSkin) container->addChild(new PropertyPointerTo<Skin>(u"pSkin", PROPERTY_RESOURCE, &pSkin));
}
