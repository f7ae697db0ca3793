#pragma once
// A screen or layer: an engine object with its own clock, its own Camera, the pointer in its
// world, optional underlay and overlay contexts ticked and drawn right before and after it, and
// the flags by which the root context finishes, deletes, closes and skips it. Every menu, game
// screen, cutscene and overlay derives from it; the engine turn drives the root one through
// TurnContext.
//
// While a context ticks or draws its own part it is the engine's current context: renderables
// test their visibility against its camera. The engine keeps that context as a plain XafBase
// (runtime code never sees this class); only contexts set it, so Context::getCurrent may trust it.
//
// A context's clock runs only while the context is ticked, so a screen that is not ticked does not
// age. Its step is the engine's frame step, capped by maxFrameStep and then scaled by timeScale.

#include <cstdint>

#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"
#include "render/WorldRect.h"
#include "runtime/TurnContext.h"

class Camera;

class Context : public XafBase, public TurnContext {
  XAF_DECLARE_CLASS(Context)

 public:
  // With its default camera.
  Context();
  // Deletes the camera (not the underlay, overlay or pointer context).
  ~Context() override;

  // --- XafBase operations replaced ---
  // Underlay; then as the current context: the clock, the camera and the pointer, the contents and
  // the camera's placement step; then the overlay. The arguments are not used.
  void tick(double time, double dt) override;
  // Underlay; then as the current context: the clear, the camera's transforms, the contents, and
  // the device's view transform as it was; then the overlay.
  void render() override;

  // --- virtual operations, in their documented order ---
  // The engine's entry for the root context: tick.
  void update(double time, double dt) override;
  // The engine's entry for the root context: render.
  void draw() override;
  // The root context brings the context to the top of its stack (first: the first time).
  virtual void onActivate(bool bFirst);
  // The context leaves the top of the stack (final: it is being removed).
  virtual void onDeactivate(bool bFinal);
  // The state machine, then the children.
  virtual void tickContents(double time, double dt);
  // The children.
  virtual void renderContents();

  // --- other operations ---
  // The input's pointer (screen units, y up) in this context's world at depth 0, through the
  // camera's view at its target's depth; keeps the previous value and the difference.
  void updatePointer();
  // A point of the input's screen (screen units, y up) in this context's world at depth 0.
  Vector3f screenToWorld(const Vector3f& screen) const;
  // The context being ticked or drawn; null between contexts.
  static Context* getCurrent();

  // --- fields, in their documented order ---
  bool bFinished = false;
  bool bAutoDelete = false;
  bool bClosable = true;
  bool bSkippable = false;
  bool bConfirmExit = false;
  bool bShowPointer = true;
  bool bHideFrameRate = false;
  double duration = 0.0;  // seconds; when not 0 the clock finishes the context once time exceeds it
  UColor clearColor;      // when not 0 the target is cleared to it before the context draws
  Context* underlay = nullptr;
  Context* overlay = nullptr;
  Context* pointerContext = nullptr;  // drawn instead of the root's pointer layer
  double time = 0.0;
  double dt = 0.0;
  double timeScale = 1.0;
  Vector3f pointerPos;
  Vector3f prevPointerPos;
  Vector3f pointerDelta;
  Camera* pCamera;  // owned
  bool bFirstActivation = true;
};

// Vertices drawn at once through a temporary buffer, with an identity world transform and no
// texture, in vertex 0's colour (the device tints a whole draw with it).
void drawImmediate(const Vertex* vertices, std::int32_t count, PrimitiveType type);
// Immediate drawing in the current camera's world coordinates, with an identity world transform
// and no texture: the four corners at depth 0 filled as a triangle strip, or the closed outline
// through them as a line strip.
void drawFilledRect(float left, float top, float right, float bottom, UColor color);
void drawRectOutline(float left, float top, float right, float bottom, UColor color);
inline void drawFilledRect(const WorldRect& rect, UColor color) {
  drawFilledRect(rect.left, rect.top, rect.right, rect.bottom, color);
}
inline void drawRectOutline(const WorldRect& rect, UColor color) {
  drawRectOutline(rect.left, rect.top, rect.right, rect.bottom, color);
}
