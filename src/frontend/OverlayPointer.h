#pragma once
// The in-game menu: a "Paused" dialog over the frozen game with "Resume game", "Quit game" and a
// "Mute audio" box that takes effect at once. The server's session root opens it when a player
// presses a pause key; Resume (or a close key) closes it for everyone, Quit ends this machine's
// game. In a network game every other player's pointer shows over it, with the name beside it in
// the player's colour. A mouse player finds the pointer where it was when the menu opened, so a
// ship steered by the mouse does not jump when the game resumes.

#include <cstdint>

#include "core/Vector3f.h"
#include "frontend/ContextOverlay.h"

class MenuItemButton;

class OverlayPointer : public ContextOverlay {
  XAF_DECLARE_CLASS(OverlayPointer)

 public:
  // The dialog 384 wide; Resume one row above Quit, the mute box two rows below it.
  static constexpr std::int32_t DIALOG_WIDTH = 384;
  static constexpr float MUTE_BOX_X = -103.0f;
  // A player's name stands this far right of and below the player's pointer.
  static constexpr float NAME_OFFSET_X = 35.0f;
  static constexpr float NAME_OFFSET_Y = -30.0f;

  // The dialog, the two buttons and the mute box.
  OverlayPointer();

  // --- Context operations replaced ---
  // The first time: the input's pointer and mode kept; then the menu's.
  void onActivate(bool bFirst) override;
  // The menu's; at the close, a mouse player's pointer put back where it was.
  void onDeactivate(bool bFinal) override;
  // The overlay's tick, then the buttons: Resume finishes the menu, Quit (once the close delay
  // has passed) ends the game with quit reason 1.
  void tickContents(double time, double dt) override;
  // The frozen game, the menu, this machine's pointer, then in a network game the others'.
  void renderContents() override;

  // --- fields, in their documented order ---
  MenuItemButton* resumeButton = nullptr;
  MenuItemButton* quitButton = nullptr;
  Vector3f savedPointer;  // the input's pointer when the menu opened
  std::int32_t savedInputMode = 0;

 private:
  // Each other player's pointer and name.
  void renderPlayerPointers();
};
