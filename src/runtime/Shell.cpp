#include "runtime/Shell.h"

#include <memory>
#include <utility>

#include "core/Logger.h"
#include "platform/Clock.h"
#include "platform/CloseRequestSignals.h"
#include "runtime/ShellWindow.h"
#include "runtime/XafInput.h"

bool bRestartRequested = false;
AppGlobals* appGlobals = nullptr;

Shell::Shell(ShellWindow& window, const XafSetup& setup, AppGlobalsFactory makeGlobals)
    : window(window), setup(setup), makeGlobals(std::move(makeGlobals)) {}

Shell::~Shell() { deleteXAF(); }

int Shell::run() {
  for (;;) {
    // SIGINT and SIGTERM close the window as the user's close does.
    if (platform::CloseRequestSignals::takeRequest()) window.postMessage({.message = platform::WM_CLOSE});
    platform::WindowMessage message;
    if (window.nextMessage(message)) {
      if (message.message == platform::WM_QUIT) return message.exitCode;
      windowProc(message);
    } else if (!frameXAF()) {
      window.postMessage({.message = platform::WM_CLOSE});
    }
  }
}

bool Shell::frameXAF() {
  if (!xaf) {
    if (!window.isForeground()) {
      (setup.clock ? *setup.clock : monotonicClock()).sleepFor(100 * 1000000LL);
      return true;
    }
    createXAF();
  }
  xaf->frame(appGlobals ? appGlobals->getRootContext() : nullptr);
  if (appGlobals && appGlobals->isQuitRequested()) return false;
  if (bRestartRequested) {
    deleteXAF();
    bRestartRequested = false;
  }
  return true;
}

void Shell::createXAF() {
  new Xaf(setup);  // sets xaf itself before it builds its first service
  if (makeGlobals) {
    appGlobals = makeGlobals().release();
    appGlobals->initPreLoader();
  }
  logMessage("createXAF", u"Entering game loop.");
}

void Shell::deleteXAF() {
  if (xaf) logMessage("deleteXAF", u"XAF shutting down...");
  if (appGlobals) delete std::exchange(appGlobals, nullptr);
  if (xaf) delete xaf;  // clears xaf when it is done
}

void Shell::windowProc(const platform::WindowMessage& message) {
  switch (message.message) {
    case platform::WM_DESTROY:
      window.postMessage({.message = platform::WM_QUIT, .exitCode = 0});
      break;
    case platform::WM_ACTIVATE:
      if (message.active)
        windowFocusGained();
      else
        windowFocusLost();
      break;
    case platform::WM_CLOSE:
      window.beginClosing();
      windowClosed();
      window.destroy();
      break;
    default:
      // Characters, mouse, wheel and touch go to the input service, while the engine has one.
      if (xaf && xaf->pXafInput) xaf->pXafInput->handleWindowMessage(message);
      break;
  }
}

void Shell::windowFocusGained() {
  if (!xaf) return;
  logMessage("WMhooks::windowFocusGained", u"Window focus gained.");
  xaf->bWindowActive = true;
}

void Shell::windowFocusLost() {
  if (!xaf) return;
  logMessage("WMhooks::windowFocusLost", u"Window focus lost.");
  xaf->bWindowActive = false;
}

void Shell::windowClosed() {
  // The engine also goes when it runs without globals, so its shut-down is never skipped.
  if (!appGlobals && !xaf) return;
  deleteXAF();
}
