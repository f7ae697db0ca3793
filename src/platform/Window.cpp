#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <algorithm>

namespace platform {

namespace {

// A window manager frames the window, and takes the frame away again, whenever it likes: when the
// window is shown, hidden on its way out, or switched to and from full screen. The window's
// library follows each move of the window by asking the server for the frame it saw a moment
// before (the window tree, then the frame's place on the screen); a frame that has gone in
// between answers with BadWindow, and Xlib's own handler ends the program with status 1 on any
// error. These questions about a window that is no more are answered with nothing here; every
// other error goes on to the handler that was there before.
XErrorHandler earlierErrorHandler = nullptr;
int windowsOpen = 0;  // the handler is ours while any window is

int onXError(Display* display, XErrorEvent* error) {
  const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
  const bool question = error->request_code == X_QueryTree || error->request_code == X_TranslateCoords ||
                        error->request_code == X_GetGeometry || error->request_code == X_GetWindowAttributes;
  if (windowGone && question) return 0;
  return earlierErrorHandler ? earlierErrorHandler(display, error) : 0;
}

}  // namespace

std::unique_ptr<Window> Window::create(const std::string& title, int x, int y, int width, int height,
                                       std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // The device draws into its own framebuffer; the window's needs no depth or stencil.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!sdlWindow) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> result(new Window(sdlWindow));
  if (windowsOpen++ == 0) earlierErrorHandler = XSetErrorHandler(&onXError);
  result->windowedX = x;
  result->windowedY = y;
  result->windowedWidth = width;
  result->windowedHeight = height;
  SDL_StartTextInput();
  result->raise();
  return result;
}

Window::Window(SDL_Window* window) : window(window) { refreshPlacement(); }

namespace {

// What the user's hands send: dropped once the program is closing.
constexpr Uint32 INPUT_EVENTS[] = {SDL_KEYDOWN,     SDL_KEYUP,           SDL_TEXTEDITING,   SDL_TEXTINPUT,
                                   SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                                   SDL_FINGERDOWN,  SDL_FINGERUP,        SDL_FINGERMOTION};

}  // namespace

Window::~Window() {
  SDL_DestroyWindow(window);
  if (--windowsOpen == 0) {
    XSetErrorHandler(earlierErrorHandler);
    earlierErrorHandler = nullptr;
  }
  if (bClosing)
    for (Uint32 type : INPUT_EVENTS) SDL_EventState(type, SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::beginClosing() {
  if (bClosing) return;
  bClosing = true;
  SDL_StopTextInput();
  for (Uint32 type : INPUT_EVENTS) SDL_EventState(type, SDL_IGNORE);
}

bool Window::pollMessage(WindowMessage& message) {
  std::uint32_t id = SDL_GetWindowID(window);
  SDL_Event event;
  while (SDL_PollEvent(&event)) queue.translate(event, id);
  return queue.next(message);
}

void Window::postQuitMessage(int exitCode) {
  WindowMessage message{.message = WM_QUIT};
  message.exitCode = exitCode;
  queue.post(message);
}

void Window::destroy() {
  SDL_HideWindow(window);
  queue.post(WindowMessage{.message = WM_DESTROY});
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window, title.c_str()); }

bool Window::setIcon(const std::uint32_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return false;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

void Window::setClientRect(int x, int y, int width, int height) {
  windowedX = x;
  windowedY = y;
  windowedWidth = width > 0 ? width : 1;
  windowedHeight = height > 0 ? height : 1;
  if (bClosing || isFullScreen()) return;
  SDL_SetWindowSize(window, windowedWidth, windowedHeight);
  SDL_SetWindowPosition(window, windowedX, windowedY);
  refreshPlacement();
}

void Window::getClientSize(int* width, int* height) const { SDL_GetWindowSize(window, width, height); }

void Window::getPosition(int* x, int* y) const { SDL_GetWindowPosition(window, x, y); }

bool Window::setFullScreenDesktop(bool fullScreen) {
  if (bClosing || fullScreen == isFullScreen()) return true;
  if (!fullScreen && bCoveringDesktop) {
    bCoveringDesktop = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
  } else if (SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    return false;
  }
  if (fullScreen) {
    if (!waitForDesktopSize()) coverDesktop();
  } else {
    SDL_SetWindowSize(window, windowedWidth, windowedHeight);
    SDL_SetWindowPosition(window, windowedX, windowedY);
  }
  refreshPlacement();
  return true;
}

namespace {

// The window's size as the window system has it. SDL answers a full-screen request at once with
// the desktop's size, whether or not anyone carried it out; only the X server knows.
bool systemWindowSize(SDL_Window* window, int* width, int* height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

}  // namespace

bool Window::waitForDesktopSize() {
  SDL_Rect desktop;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &desktop) != 0) return true;
  // A window manager answers within a few frames; a bare X server never does.
  const Uint64 until = SDL_GetTicks64() + 300;
  for (;;) {
    SDL_PumpEvents();
    int width = 0, height = 0;
    if (!systemWindowSize(window, &width, &height)) return true;
    if (width == desktop.w && height == desktop.h) return true;
    if (SDL_GetTicks64() >= until) return false;
    SDL_Delay(10);
  }
}

void Window::coverDesktop() {
  // Nobody took the full-screen request: the window covers the desktop itself, without a border.
  SDL_SetWindowFullscreen(window, 0);
  SDL_Rect desktop;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &desktop) != 0) return;
  bCoveringDesktop = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowSize(window, desktop.w, desktop.h);
  SDL_SetWindowPosition(window, desktop.x, desktop.y);
  SDL_RaiseWindow(window);
}

bool Window::isFullScreen() const {
  return bCoveringDesktop || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

RECT Window::getWorkArea() const {
  int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect area;
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0) {
    if (display < 0 || SDL_GetDisplayBounds(display, &area) != 0) area = SDL_Rect{0, 0, 0, 0};
  }
  return RECT{area.x, area.y, area.x + area.w, area.y + area.h};
}

void Window::show() { SDL_ShowWindow(window); }

void Window::raise() {
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  // Without a window manager (a bare X server) nothing else gives the window the keyboard focus.
  SDL_SetWindowInputFocus(window);
}

bool Window::isForeground() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool Window::isMinimized() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::showCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void Window::setCursorPosition(int clientX, int clientY) {
  if (bClosing) return;
  int x, y;
  queue.mapping().clientToWindow(static_cast<float>(clientX), static_cast<float>(clientY), &x, &y);
  SDL_WarpMouseInWindow(window, x, y);
}

void Window::screenToClient(int screenX, int screenY, int* clientX, int* clientY) const {
  int x, y;
  SDL_GetWindowPosition(window, &x, &y);
  queue.mapping().windowToClient(static_cast<float>(screenX - x), static_cast<float>(screenY - y), clientX, clientY);
}

void Window::clientToScreen(int clientX, int clientY, int* screenX, int* screenY) const {
  int x, y;
  SDL_GetWindowPosition(window, &x, &y);
  int windowX, windowY;
  queue.mapping().clientToWindow(static_cast<float>(clientX), static_cast<float>(clientY), &windowX, &windowY);
  *screenX = x + windowX;
  *screenY = y + windowY;
}

void Window::getDrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window, width, height); }

void Window::refreshPlacement() {
  WindowMessageQueue::Placement placement;
  SDL_GetWindowPosition(window, &placement.x, &placement.y);
  SDL_GetWindowSize(window, &placement.width, &placement.height);
  queue.setPlacement(placement);
}

}  // namespace platform
