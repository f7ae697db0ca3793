// The window's answer to X errors about windows that are gone. Needs an X display:
// tests/e2e/window_x_errors.sh runs this on a virtual X server; without DISPLAY it is skipped.

// GoogleTest before Xlib, whose macros (None, Bool, Status...) would clash with its names; the
// file is compiled on its own, outside the batches of test sources.
#include <gtest/gtest.h>

#include <string>

#include "support/DisplayWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

class WindowXErrorGlTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { window = openSuiteWindow("WindowXErrorGlTest", &setUpError); }
  static void TearDownTestSuite() { closeSuiteWindow(window); }

  void SetUp() override {
    if (!hasDisplay()) GTEST_SKIP() << "no X display; tests/e2e/window_x_errors.sh runs this on a virtual X server";
    ASSERT_NE(nullptr, window) << setUpError;
  }

  static inline platform::Window* window = nullptr;
  static inline std::string setUpError;
};

// A window manager takes its frame away while the window's library still asks where the frame is
// (SDL 2.26 does so on every move it hears of): the questions about a window that is no more must
// not end the program, as Xlib's own handler would, with status 1.
TEST_F(WindowXErrorGlTest, QuestionsAboutAVanishedFrameDoNotEndTheProgram) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info));
  ASSERT_EQ(SDL_SYSWM_X11, info.subsystem);
  Display* display = info.info.x11.display;

  // The frame, made and destroyed by another client, as a window manager does.
  Display* manager = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, manager);
  const Window frame = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 10, 10, 0, 0, 0);
  XSync(manager, False);
  XDestroyWindow(manager, frame);
  XSync(manager, False);
  XCloseDisplay(manager);

  Window root = 0, parent = 0, child = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int x = 0, y = 0;
  unsigned int frameWidth = 0, frameHeight = 0, border = 0, depth = 0;
  XWindowAttributes attributes;
  EXPECT_EQ(0, XQueryTree(display, frame, &root, &parent, &children, &count));
  EXPECT_FALSE(XTranslateCoordinates(display, frame, DefaultRootWindow(display), 0, 0, &x, &y, &child));
  EXPECT_EQ(0, XGetGeometry(display, frame, &root, &x, &y, &frameWidth, &frameHeight, &border, &depth));
  EXPECT_EQ(0, XGetWindowAttributes(display, frame, &attributes));
  XSync(display, False);
  // Still running, and the window still answers.
  int clientWidth = 0, clientHeight = 0;
  window->getClientSize(&clientWidth, &clientHeight);
  EXPECT_GT(clientWidth, 0);
}

}  // namespace
