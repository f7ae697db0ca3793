#pragma once
// The game's main menu: the main menu whose Start opens the game modes. The game's globals make it
// by its screen name and push it below the title screens.

#include "frontend/ContextMain.h"

class ContextMainGame : public ContextMain {
 public:
  // Pushes the game-mode screen.
  void startGame() override;
};
