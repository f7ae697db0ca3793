/*
 * Answers the input service's questions by reading the engine's fields afresh on each call, so a
 * window or graphics service that appears later is picked up without any notice to this class. The
 * input system is the exception: it is built once per call of createInputSystem, and its focus
 * query keeps the window pointer found at that moment.
 */
#include "runtime/EngineInputHost.h"

#include "platform/SdlInputSystem.h"
#include "platform/Window.h"
#include "runtime/Xaf.h"
#include "runtime/XafGraphics.h"

platform::HRESULT EngineInputHost::createInputSystem(std::unique_ptr<platform::InputSystem>* system) {
  if (createSystem) {
    *system = createSystem();
    // A factory may hand back null; the caller then gets E_FAIL together with an empty pointer.
    return *system ? platform::DI_OK : platform::E_FAIL;
  }
  platform::Window* window = engine.pWindow;
  platform::SdlInputSystem::FocusQuery hasFocus;
  // The query holds a plain copy of the pointer, so the window must outlive its last use. Without
  // a window the query stays empty.
  if (window) hasFocus = [window] { return window->isForeground(); };
  *system = std::make_unique<platform::SdlInputSystem>(std::move(hasFocus));
  return platform::DI_OK;
}

std::int32_t EngineInputHost::getFrameNumber() const { return engine.frameNumber; }

double EngineInputHost::getFrameStep() const { return engine.getDebugFrameStep(); }

double EngineInputHost::getTime() const { return engine.getTime(); }

bool EngineInputHost::isRelease() const { return engine.bRelease; }

PointerMapping EngineInputHost::getPointerMapping() const {
  PointerMapping mapping;
  if (const XafGraphics* graphics = engine.pXafGraphics) {
    mapping.screenWidth = graphics->screenWidth;
    mapping.screenHeight = graphics->screenHeight;
    mapping.left = graphics->viewport.left;
    mapping.top = graphics->viewport.top;
    mapping.bottom = graphics->viewport.bottom;
    mapping.right = graphics->viewport.right;
  }
  return mapping;
}

void EngineInputHost::showCursor(bool show) {
  if (engine.pWindow) engine.pWindow->showCursor(show);
}

void EngineInputHost::setCursorPosition(std::int32_t clientX, std::int32_t clientY) {
  if (engine.pWindow) engine.pWindow->setCursorPosition(clientX, clientY);
}

void EngineInputHost::forgetTyping() {
  if (engine.pWindow) engine.pWindow->forgetTyping();
}

void EngineInputHost::screenToClient(std::int32_t screenX, std::int32_t screenY, std::int32_t* clientX,
                                     std::int32_t* clientY) const {
  // Both outputs are set on either path; without a window the screen coordinates pass through
  // unchanged.
  if (engine.pWindow) {
    int x = 0, y = 0;
    engine.pWindow->screenToClient(screenX, screenY, &x, &y);
    *clientX = x;
    *clientY = y;
  } else {
    *clientX = screenX;
    *clientY = screenY;
  }
}
