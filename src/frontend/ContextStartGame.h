#pragma once
// The game-mode screen that "Save the World" opens: six radio buttons (solo, two players on one
// computer, in-house network, friends over the Internet, public Internet, playback), each with a
// line that describes it, and Help, Cancel and Next. Next opens what the chosen mode needs: the
// network wizard for a network mode while the network has never been set up, the career screen for
// a solo game, the net manager at once for a playback, and the game settings for the rest. The
// screen stays below what it opens, with the choice kept; a wizard finished goes on to the chosen
// network mode's game settings.

#include <cstdint>

#include "frontend/ContextMenu.h"
#include "frontend/NetworkWizardDetour.h"

class MenuItemButton;

class ContextStartGame : public ContextMenu {
 public:
  // The choices, in the order of the radio buttons.
  static constexpr std::int32_t MODE_COUNT = 6;

  // What one choice starts: its net role game type, whether it is played over a network (and so
  // needs the network set up) and whether it is a friends game.
  struct GameMode {
    std::int32_t caption;      // text key of the radio
    std::int32_t description;  // text key of the line below it
    std::int32_t gameType;
    bool bNetworkGame;
    bool bFriendsGame;
  };
  static const GameMode MODES[MODE_COUNT];

  // The title, the radios with their descriptions, Help, Cancel and Next; solo chosen.
  ContextStartGame();
  ~ContextStartGame() override;

  // The menu; then Next opens the chosen mode's next screen and Help the help screen. A choice
  // outside the six is fatal.
  void tickContents(double time, double dt) override;

  // --- fields, in their documented order ---
  std::int32_t selection = 0;  // the radio variable: an index of MODES
  MenuItemButton* nextButton;  // a child
  MenuItemButton* helpButton;  // a child
  NetworkWizardDetour wizardDetour;

 private:
  // The mode's next screen: the career screen, the playback's net manager or the game settings.
  void openMode(const GameMode& mode);
};
