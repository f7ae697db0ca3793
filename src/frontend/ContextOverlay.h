#pragma once
// The base of the in-game overlays: a menu that the session root shows in place of the game while
// it is open (the pause menu, the story between planets). Overlays are replicated: the server
// creates and opens them, and only client roles tick and draw them. A client asks the server to
// close its overlay when the overlay has finished or a close key went down (Escape, either
// player's menu joystick button); the request goes out on the role's network tick, and only once
// the overlay has been open longer than closeDelay, so the press that opened it cannot close it.
// While the chat entry is open the close keys are typed into it instead.

#include "frontend/ContextMenu.h"

class ContextOverlay : public ContextMenu {
  XAF_DECLARE_CLASS(ContextOverlay)

 public:
  // Requests in the first tenth of a second are dropped.
  static constexpr double CLOSE_DELAY = 0.1;

  // Without navigation on the role of the second player of a game on one computer.
  ContextOverlay();

  // --- Context operations replaced ---
  // The menu, the close keys, then on a network tick the close request (or the flags cleared).
  void tickContents(double time, double dt) override;

  // --- XafBase operations replaced ---
  // The session root holds the overlay and draws it in place of the world: never a child.
  bool isHeldApart() const override { return true; }

  // Whether the current role's session root has its chat entry open.
  static bool isChatEntryOpen();

  // --- fields, in their documented order ---
  double closeDelay = CLOSE_DELAY;  // seconds
  bool bCloseRequested = false;
};
