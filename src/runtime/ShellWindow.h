#pragma once
// What the program's shell needs of its window: the message queue, whether the window is in front,
// and its destruction. The platform window provides it; tests use a scripted one.

#include "platform/WindowMessage.h"

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;

  // Takes the next waiting message; false when the queue is idle.
  virtual bool nextMessage(platform::WindowMessage& message) = 0;
  // Queues a message behind the waiting ones.
  virtual void postMessage(const platform::WindowMessage& message) = 0;
  // True while the window has the input focus.
  virtual bool isForeground() const = 0;
  // The program is closing: input is dropped from now on and the window is left as it stands.
  virtual void beginClosing() = 0;
  // Destroys the window, which then sends WM_DESTROY.
  virtual void destroy() = 0;
};
