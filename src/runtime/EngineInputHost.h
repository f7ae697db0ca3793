#pragma once
// The input service's view of the running engine: the SDL input system on the engine's window,
// the engine's frame number, frame step, clock and debug lock, and the window's cursor. Without a
// window (a headless engine) the devices count as always in front and the cursor calls do nothing.

#include "runtime/XafInputHost.h"

class Xaf;

class EngineInputHost : public XafInputHost {
 public:
  explicit EngineInputHost(Xaf& engine) : engine(engine) {}

  platform::HRESULT createInputSystem(std::unique_ptr<platform::InputSystem>* system) override;
  std::int32_t getFrameNumber() const override;
  double getFrameStep() const override;
  double getTime() const override;
  bool isRelease() const override;
  // The logical screen shown 1:1 until the graphics service gives its screen and viewport.
  PointerMapping getPointerMapping() const override;
  void showCursor(bool show) override;
  void setCursorPosition(std::int32_t clientX, std::int32_t clientY) override;
  void screenToClient(std::int32_t screenX, std::int32_t screenY, std::int32_t* clientX,
                      std::int32_t* clientY) const override;

 private:
  Xaf& engine;
};
