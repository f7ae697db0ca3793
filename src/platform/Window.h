#pragma once
// The program's one window over SDL2, able to carry an OpenGL context, and its event pump. Events
// become the window-procedure messages the engine handles (see WindowMessageQueue). The window
// starts shown and raised: a minimised window never gets the focus that starts the engine on
// Linux desktops.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ClientMapping.h"
#include "platform/GraphicsTypes.h"
#include "platform/WindowMessageQueue.h"

struct SDL_Window;

namespace platform {

class Window {
 public:
  // Opens the window with a client area of width × height at (x, y) on the screen. Returns null
  // and sets error when SDL's video or the window cannot be had.
  static std::unique_ptr<Window> create(const std::string& title, int x, int y, int width, int height,
                                        std::string* error);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // ---- Messages ----------------------------------------------------------------------------------
  // Pumps SDL's events and hands out the next message; false when none waits in this pass.
  bool pollMessage(WindowMessage& message);
  // Queues a message for the window, as PostMessage does.
  void postMessage(const WindowMessage& message) { queue.post(message); }
  // Queues WM_QUIT with the exit code, as PostQuitMessage does.
  void postQuitMessage(int exitCode);
  // A screen came up: the typing so far types nothing more (WindowMessageQueue::forgetTyping).
  void forgetTyping() { queue.forgetTyping(); }
  // Hides the window and queues WM_DESTROY, as DestroyWindow does; the window object stays usable.
  void destroy();
  // The program is closing: from now on input events are dropped before they are queued, and the
  // window is neither moved, resized nor switched between full screen and windowed (its mode goes
  // with it), so no request reaches it while it is on its way out.
  void beginClosing();

  // ---- Appearance and placement ------------------------------------------------------------------
  void setTitle(const std::string& title);
  // The window's icon from A8R8G8B8 pixels, rows from the top; false when SDL refuses it.
  bool setIcon(const std::uint32_t* pixels, int width, int height);
  // Client area size and position on the screen (ignored while full screen, kept for later).
  void setClientRect(int x, int y, int width, int height);
  void getClientSize(int* width, int* height) const;
  void getPosition(int* x, int* y) const;
  // Full screen in the desktop's mode, or back to the windowed placement.
  bool setFullScreenDesktop(bool fullScreen);
  bool isFullScreen() const;
  // The usable desktop area (without panels), as SPI_GETWORKAREA gives it.
  RECT getWorkArea() const;
  void show();
  void raise();
  // True while the window has the keyboard focus (it is the foreground window).
  bool isForeground() const;
  bool isMinimized() const;

  // ---- Pointer -----------------------------------------------------------------------------------
  void showCursor(bool show);
  // Moves the system cursor to a client pixel.
  void setCursorPosition(int clientX, int clientY);
  // Screen pixels to client pixels and back.
  void screenToClient(int screenX, int screenY, int* clientX, int* clientY) const;
  void clientToScreen(int clientX, int clientY, int* screenX, int* screenY) const;
  // Whether touch input comes as WM_TOUCH; mouse messages made from touch then carry MI_WP_SIGNATURE.
  bool isTouchAvailable() const { return true; }

  // ---- For the graphics device -------------------------------------------------------------------
  SDL_Window* sdlWindow() const { return window; }
  // How window coordinates map to back-buffer pixels; set by the device at each presentation.
  void setClientMapping(const ClientMapping& mapping) { queue.setClientMapping(mapping); }
  void getDrawableSize(int* width, int* height) const;

 private:
  explicit Window(SDL_Window* window);
  void refreshPlacement();
  // Pumps events until the window has the desktop's size; false when it never gets it.
  bool waitForDesktopSize();
  void coverDesktop();

  SDL_Window* window;
  WindowMessageQueue queue;
  bool bClosing = false;
  // Full screen made by hand where no window manager took the request.
  bool bCoveringDesktop = false;
  // The windowed client rectangle, restored when leaving full screen.
  int windowedX = 0, windowedY = 0, windowedWidth = 1, windowedHeight = 1;
};

}  // namespace platform
