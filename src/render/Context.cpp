/*
 * Drives a screen layer through its turn and offers immediate-mode drawing for simple shapes.
 * Ticking and rendering have the same frame: underlay, own part, overlay, with the own part
 * wrapped in a scope that makes this context the engine's current one. Derived screens normally
 * plug in at tickContents and renderContents, which run inside that scope with the clock, camera
 * and pointer already up to date.
 */
#include "render/Context.h"

#include "core/ErrorManager.h"
#include "core/Matrix4f.h"
#include "platform/GraphicsDevice.h"
#include "render/Camera.h"
#include "render/VertexBuffer.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"
#include "runtime/XafInput.h"

using namespace platform;

XAF_REGISTER_CLASS(Context, XafBase)

namespace {

Xaf& engine() {
  XAF_ASSERT(xaf != nullptr);
  return *xaf;
}

// The engine's current context for the life of the scope.
class CurrentContextScope {
 public:
  // Initialising saved goes through engine(), so the null check comes before the direct use of
  // xaf. Putting back the saved value instead of null lets a context run inside another one's
  // contents without losing the outer one.
  explicit CurrentContextScope(Context* context) : saved(engine().currentContext) { xaf->currentContext = context; }
  ~CurrentContextScope() { xaf->currentContext = saved; }
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  XafBase* saved;
};

GraphicsDevice* drawingDevice() {
  XafGraphics* graphics = xaf ? xaf->pXafGraphics : nullptr;
  return graphics ? graphics->dxDevice.get() : nullptr;
}

}  // namespace

Context::Context() : pCamera(new Camera) {}

Context::~Context() { delete pCamera; }

Context* Context::getCurrent() { return xaf ? static_cast<Context*>(xaf->currentContext) : nullptr; }

void Context::update(double time, double dt) { tick(time, dt); }

void Context::draw() { render(); }

void Context::onActivate(bool) {}

void Context::onDeactivate(bool) {}

// The qualified call matters: a plain tick would reach Context::tick, which calls tickContents
// again without end. The same holds for render below.
void Context::tickContents(double time, double dt) { XafBase::tick(time, dt); }

void Context::renderContents() { XafBase::render(); }

// The parameters are unnamed, so time and dt in the body are the context's own fields.
void Context::tick(double, double) {
  if (underlay) underlay->tick(0.0, 0.0);
  {
    CurrentContextScope current(this);
    // The cap comes before the scale: a slowed screen still slows a long frame.
    double step = xaf->getDebugFrameStep();
    if (step > xaf->maxFrameStep) step = xaf->maxFrameStep;
    // With a cap of 0.1 and a scale of 0.5, a 0.3 s frame advances the clock by 0.05; scaling
    // first would give 0.15, capped to 0.1.
    dt = step * timeScale;
    time += dt;
    if (duration != 0.0 && time > duration) bFinished = true;
    if (pCamera) {
      pCamera->tick(time, dt);
      // Needs the camera's tick before it and the contents after it, so that the contents read
      // this turn's pointer.
      updatePointer();
    }
    tickContents(time, dt);
    if (pCamera) pCamera->postTick(time, dt);
  }
  if (overlay) overlay->tick(0.0, 0.0);
}

void Context::render() {
  if (underlay) underlay->render();
  {
    CurrentContextScope current(this);
    GraphicsDevice* device = drawingDevice();
    if (device && clearColor.argb != 0) device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColor.argb, 1.0f, 0);
    // Identity is only a starting value; the device's current view overwrites it when there is a
    // device. Without one the contents are still rendered.
    D3DMATRIX savedView = Matrix4f::identity().toDeviceMatrix();
    if (device) device->GetTransform(D3DTS_VIEW, &savedView);
    if (pCamera) pCamera->render();
    renderContents();
    if (device) device->SetTransform(D3DTS_VIEW, &savedView);
  }
  if (overlay) overlay->render();
}

void Context::updatePointer() {
  if (!pCamera) return;
  prevPointerPos = pointerPos;
  pointerPos = screenToWorld(xaf && xaf->pXafInput ? xaf->pXafInput->pointerPosition : Vector3f());
  pointerDelta = pointerPos - prevPointerPos;
}

Vector3f Context::screenToWorld(const Vector3f& screen) const {
  if (!pCamera) return Vector3f();
  const WorldRect view = pCamera->getViewRect(pCamera->target.z);
  // World units per screen unit. A camera at z = -200 with width 800, its target at depth 0, gives
  // k = 0.5 and a left edge of -200, so screen x = 800 lands on 200, the right edge.
  const float k = (0.0f - pCamera->position.z) / (Camera::getDesignWidth() / 2);
  return Vector3f(view.left + k * screen.x, view.bottom + k * screen.y, 0.0f);
}

// The stage is set to modulate: a renderable drawn before may have left it selecting the texture
// alone, which without a texture reads white whatever the colour.
void drawImmediate(const Vertex* vertices, std::int32_t count, PrimitiveType type) {
  GraphicsDevice* device = drawingDevice();
  if (!device) return;
  const D3DMATRIX identity = Matrix4f::identity().toDeviceMatrix();
  device->SetTransform(D3DTS_WORLD, &identity);
  // In alpha mask mode the stage keeps the operations already set on it.
  if (!xaf->pXafGraphics->bAlphaMaskMode) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  }
  VertexBuffer buffer(count);
  for (std::int32_t i = 0; i < count; ++i) buffer.vertexData[i] = vertices[i];
  buffer.upload();
  buffer.draw(nullptr, type, 0, -1);
}

void drawFilledRect(float left, float top, float right, float bottom, UColor color) {
  // Strip order, not outline order: the two triangles share the edge from right top to left
  // bottom.
  const Vertex corners[4] = {{left, top, 0.0f, color, 0.0f, 0.0f},
                             {right, top, 0.0f, color, 0.0f, 0.0f},
                             {left, bottom, 0.0f, color, 0.0f, 0.0f},
                             {right, bottom, 0.0f, color, 0.0f, 0.0f}};
  drawImmediate(corners, 4, PRIMITIVE_TRIANGLESTRIP);
}

void drawRectOutline(float left, float top, float right, float bottom, UColor color) {
  // The first corner is repeated as the fifth vertex because a line strip does not close itself.
  const Vertex outline[5] = {{left, top, 0.0f, color, 0.0f, 0.0f},
                             {right, top, 0.0f, color, 0.0f, 0.0f},
                             {right, bottom, 0.0f, color, 0.0f, 0.0f},
                             {left, bottom, 0.0f, color, 0.0f, 0.0f},
                             {left, top, 0.0f, color, 0.0f, 0.0f}};
  drawImmediate(outline, 5, PRIMITIVE_LINESTRIP);
}
