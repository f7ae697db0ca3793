/*
 * Turns position, target and roll into the device's view and projection. Placement and drawing are
 * separate steps: placeEye derives eye and look, and render builds the view from those two, so a
 * changed position or target shows only after the next placement. Without a graphics service the
 * design width and aspect fall back to fixed defaults.
 */
#include "render/Camera.h"

#include <algorithm>
#include <cmath>

#include "core/Matrix4f.h"
#include "platform/GraphicsDevice.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

XAF_REGISTER_CLASS(Camera, XafBase)

namespace {

constexpr float DEFAULT_DESIGN_WIDTH = 800.0f;
constexpr float DEFAULT_DESIGN_ASPECT = 0.6f;
constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 1048576.0f;

XafGraphics* graphicsService() { return xaf ? xaf->pXafGraphics : nullptr; }

}  // namespace

Camera::Camera()
    : position(0.0f, 0.0f, -getDesignWidth() / 2),
      aspect(graphicsService() ? graphicsService()->fovAspect : DEFAULT_DESIGN_ASPECT) {}

Camera::~Camera() = default;

float Camera::getDesignWidth() {
  XafGraphics* graphics = graphicsService();
  return graphics ? static_cast<float>(graphics->screenWidth) : DEFAULT_DESIGN_WIDTH;
}

void Camera::tick(double, double) { placeEye(bPixelSnap); }

void Camera::postTick(double, double) {}

void Camera::placeEye(bool bSnap) {
  // The target's distance in half screen widths: 400 / 400 = 1 for the default camera at width
  // 800. The cap in m keeps the shift from growing for farther targets.
  const float k = (target.z - position.z) / (getDesignWidth() / 2);
  const float m = std::min(k, 1.0f);
  // Half a pixel (as the configuration says) at whatever size the viewport shows a screen unit,
  // scaled down with the depth of the target.
  Vector3f offset;
  if (XafGraphics* graphics = graphicsService();
      graphics && graphics->viewportWidth > 0 && graphics->viewportHeight > 0) {
    offset.x = graphics->texelAlignment[0] * static_cast<float>(graphics->screenWidth) /
               static_cast<float>(graphics->viewportWidth) * m;
    offset.y = graphics->texelAlignment[1] * static_cast<float>(graphics->screenHeight) /
               static_cast<float>(graphics->viewportHeight) * m;
  }
  Vector3f from = position, to = target;
  if (bSnap) {
    // Cutting comes before the offset is added, so the fractional texel shift survives; -3.7
    // becomes -3.
    from.x = std::trunc(from.x);
    from.y = std::trunc(from.y);
    to.x = std::trunc(to.x);
    to.y = std::trunc(to.y);
  }
  eye = Vector3f(from.x + offset.x, from.y + offset.y, from.z);
  look = Vector3f(to.x + offset.x, to.y + offset.y, to.z);
  bEyePlaced = true;
}

void Camera::render() {
  XafGraphics* graphics = graphicsService();
  if (!graphics || !graphics->dxDevice) return;
  if (!bEyePlaced) placeEye(bPixelSnap);
  // A near plane 2 wide at distance 1 gives the 90-degree view that getViewRect relies on.
  const platform::D3DMATRIX projection =
      Matrix4f::perspectiveLH(2.0f, 2.0f * aspect, NEAR_PLANE, FAR_PLANE).toDeviceMatrix();
  const platform::D3DMATRIX view =
      Matrix4f::lookAtLH(eye, look, Vector3f(std::sin(roll), std::cos(roll), 0.0f)).toDeviceMatrix();
  graphics->dxDevice->SetTransform(platform::D3DTS_PROJECTION, &projection);
  graphics->dxDevice->SetTransform(platform::D3DTS_VIEW, &view);
}

WorldRect Camera::getViewRect(float depth) const {
  // At 90 degrees half the width equals the distance: from z = -400, depth 0 gives d = 400, and
  // with aspect 0.6 a half height of 240.
  const float d = depth - position.z;
  return WorldRect{position.x - d, position.y + d * aspect, position.x + d, position.y - d * aspect};
}
