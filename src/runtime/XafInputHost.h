#pragma once
// What the input service needs of the engine around it: the input system to open, the engine's
// frame number, frame step and clock, the debug lock, the screen mapping of the graphics service,
// the system cursor of the window and its typing. The engine implements it; tests give a scripted one.

#include <cstdint>
#include <memory>

#include "platform/InputSystem.h"
#include "runtime/PointerMapping.h"

class XafInputHost {
 public:
  virtual ~XafInputHost() = default;

  // Opens the input system (DirectInput8Create's place).
  virtual platform::HRESULT createInputSystem(std::unique_ptr<platform::InputSystem>* system) = 0;
  // The engine's frameNumber: ticking turns so far.
  virtual std::int32_t getFrameNumber() const = 0;
  // The frame step of the turn (Xaf::getDebugFrameStep).
  virtual double getFrameStep() const = 0;
  // The engine clock, seconds.
  virtual double getTime() const = 0;
  // True while the debug lock is closed.
  virtual bool isRelease() const = 0;
  // The graphics service's screen size and viewport.
  virtual PointerMapping getPointerMapping() const = 0;
  // The window's system cursor.
  virtual void showCursor(bool show) = 0;
  virtual void setCursorPosition(std::int32_t clientX, std::int32_t clientY) = 0;
  // The window forgets the typing so far: what is queued and what held keys still type.
  virtual void forgetTyping() = 0;
  // A screen pixel (touch input) in client pixels.
  virtual void screenToClient(std::int32_t screenX, std::int32_t screenY, std::int32_t* clientX,
                              std::int32_t* clientY) const = 0;
};
