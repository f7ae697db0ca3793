#pragma once
// The game's application globals: Global with the live network manager screen. The program's
// shell builds them through makeGameGlobals.

#include "render/Global.h"

class GameGlobal : public Global {
 public:
  GameGlobal() = default;
  // Deletes a live network manager screen, then the rest as Global does.
  ~GameGlobal() override;

  // Pushes the main menu.
  void buildFirstScreens() override;

  // --- fields ---
  // The live network manager screen: set by it while it exists and cleared when it goes.
  Context* netManager = nullptr;
};

// The game globals as the game's screens read them (the program's globals are always these).
inline GameGlobal* gameGlobal() { return static_cast<GameGlobal*>(global); }

// The shell's factory of the game globals.
AppGlobalsFactory makeGameGlobals();
