#pragma once
// The settings of a new game, between the game-mode screen and the net manager: the difficulty
// (the third level only with the profile's "Superstar hero difficulty" option on) and, for an
// Internet game, either the keyword that matches friends or the search range with "Ignore ongoing
// games" in an advanced-options group, and a way to the network wizard. Next starts the net
// manager; for an Internet game it first checks that a master server is known. The choices go
// straight into the profile and the game configuration.

#include <cstdint>

#include "frontend/ContextMenu.h"

class MenuItemButton;

class ContextGameSettings : public ContextMenu {
 public:
  // Builds the screen for a game of the net role's type; lowers the current profile's difficulty
  // to 1 when the third level is not open to it.
  ContextGameSettings(std::int32_t gameType, bool bFriendsGame);
  ~ContextGameSettings() override;

  // Next stays disabled while a friends game has no keyword; then the menu, the difficulty into
  // the profile, the wizard button and Next.
  void tickContents(double time, double dt) override;

  // Makes the net manager screen for the game, keeps it as the game globals' net manager and
  // pushes it.
  static void startNetManager(std::int32_t gameType, bool bFriendsGame, bool bDoNotMatch);

  // --- fields, in their documented order ---
  std::int32_t gameType;
  bool bFriendsGame;
  bool bIgnoreOngoingGames = false;        // bound to the "Ignore ongoing games" box
  MenuItemButton* wizardButton = nullptr;  // a child; Internet games only
  MenuItemButton* nextButton;              // a child
  // The difficulty choice's value; the profile is reached through calls, so the choice edits this
  // copy and each tick hands a change on to the profile.
  std::int32_t difficulty = 0;
};
