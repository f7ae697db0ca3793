#pragma once
// The input service's view of the running engine: the SDL input system on the engine's window,
// the engine's frame number, frame step, clock and debug lock, the graphics service's screen and
// viewport, and the window's cursor and typing. Without a window (a headless engine) the devices
// count as always in front and the cursor and typing calls do nothing.

#include <functional>

#include "runtime/XafInputHost.h"

class Xaf;

class EngineInputHost : public XafInputHost {
 public:
  using SystemFactory = std::function<std::unique_ptr<platform::InputSystem>()>;

  // With a factory, the input system is the one it makes (a scripted one in tests).
  explicit EngineInputHost(Xaf& engine, SystemFactory createSystem = {})
      : engine(engine), createSystem(std::move(createSystem)) {}

  platform::HRESULT createInputSystem(std::unique_ptr<platform::InputSystem>* system) override;
  std::int32_t getFrameNumber() const override;
  double getFrameStep() const override;
  double getTime() const override;
  bool isRelease() const override;
  // The graphics service's screen and viewport; the logical screen shown 1:1 before it exists.
  PointerMapping getPointerMapping() const override;
  void showCursor(bool show) override;
  void setCursorPosition(std::int32_t clientX, std::int32_t clientY) override;
  void forgetTyping() override;
  void screenToClient(std::int32_t screenX, std::int32_t screenY, std::int32_t* clientX,
                      std::int32_t* clientY) const override;

 private:
  Xaf& engine;
  SystemFactory createSystem;
};
