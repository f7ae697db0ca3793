#pragma once
// The keyboard options: sensitivity, the chat key, the two fixed keys (the in-game menu on Escape
// and the emergency stop on Ctrl-Alt-X), shown as disabled rows that navigation skips, and the
// buttons to each player's keys.

#include "frontend/OptionsPage.h"

class MenuItemButton;

class ContextKeyboardOptions : public OptionsPage {
 public:
  ContextKeyboardOptions();

  // The menu's tick, then the player 1 and player 2 buttons, in this order, push their screens.
  void tickContents(double time, double dt) override;

  MenuItemButton* player1;  // a child
  MenuItemButton* player2;  // a child
};
