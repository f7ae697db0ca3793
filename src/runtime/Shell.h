#pragma once
// The program's outermost shell: the message loop, the window procedure and its hooks, and the
// three functions that build, run and tear down the engine (createXAF, frameXAF, deleteXAF). It
// owns no game logic. It runs one engine turn whenever the message queue is idle and decides when
// the engine and the application globals exist.
//
// Everything runs on the program's one thread; the window procedure runs only while the loop
// dispatches a message, that is, between two engine turns.

#include <functional>
#include <string>

#include "platform/WindowMessage.h"
#include "runtime/AppGlobals.h"
#include "runtime/Xaf.h"

class ShellWindow;

// Set by the language option: the current idle turn ends by deleting the globals and the engine,
// and the next idle pass in front builds both again.
extern bool bRestartRequested;

class Shell {
 public:
  // The engine is built with setup; the globals with makeGlobals (empty: the program has none, and
  // the engine runs without a root context until the window is closed).
  Shell(ShellWindow& window, const XafSetup& setup, AppGlobalsFactory makeGlobals);
  // Deletes what is still there.
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The message loop. Returns the exit code that WM_QUIT carries, 0 after a normal close.
  int run();

  // One idle pass: builds the engine once the window is in front, runs one engine turn, and acts on
  // the quit flag and the restart request. False asks the loop to close the window.
  bool frameXAF();
  // Builds the engine and the globals and prepares the loading screen.
  void createXAF();
  // Deletes the globals, then the engine.
  void deleteXAF();
  // Handles one message of the window.
  void windowProc(const platform::WindowMessage& message);

  // --- the hooks of the window procedure ---
  void windowFocusGained();
  void windowFocusLost();
  // Takes the exit link, deletes the globals and the engine, then opens the link.
  void windowClosed();

 private:
  ShellWindow& window;
  XafSetup setup;
  AppGlobalsFactory makeGlobals;
};
