#pragma once
// The solo-game screen that the game-mode screen opens for "Fly solo": continue the saved mission
// or start a new one at a chosen difficulty, the career pages (medals, statistics, unlockables),
// the career upload and the world-wide careers page. Next starts the solo game through the net
// manager; Back leaves without starting anything. Everything belongs to the current profile.
//
// Continue is open only while the profile holds a save game (the wave save, else the star-system
// checkpoint, which the game then loads); without one, a new mission is chosen. The difficulty is
// chosen only for a new mission, the top level only with the profile's "Superstar hero difficulty"
// option on. The difficulty goes into the profile at once; a new mission drops both save games
// only when Next starts it.
//
// The game's ScreenRegistry::CAREER.

#include <array>
#include <cstdint>

#include "frontend/NetworkWizardDetour.h"
#include "frontend/OptionsPage.h"

class GameButton;
class MenuItemButton;
class MenuItemLink;
class MenuItemRadio;

class ContextCareer : public OptionsPage {
 public:
  // The selection's values.
  static constexpr std::int32_t CONTINUE_MISSION = 0;
  static constexpr std::int32_t NEW_MISSION = 1;
  static constexpr std::int32_t DIFFICULTY_COUNT = 3;
  // The page of the web service that lists the careers.
  static constexpr char16_t CAREER_TABLE_PATH[] = u"/qx7/careertable.php";

  // The title, the mission choice with its hints, the difficulties, the career box, Back and Next.
  ContextCareer();
  ~ContextCareer() override;

  // The difficulty rules, the menu, then the clicks: the career pages, the upload (the network
  // wizard while the network is not set up) and Next.
  void tickContents(double time, double dt) override;

  // --- fields, in their documented order ---
  std::int32_t selection = CONTINUE_MISSION;
  MenuItemRadio* continueRadio;                                   // a child
  std::array<MenuItemRadio*, DIFFICULTY_COUNT> difficultyRadios;  // children
  GameButton* careerBox;                                          // a child, holding the five below
  MenuItemButton* medalsButton;
  MenuItemButton* statisticsButton;
  MenuItemButton* unlockablesButton;
  MenuItemButton* uploadButton;
  MenuItemLink* worldWideLink;
  MenuItemButton* nextButton;  // a child
  // The difficulty radios' variable; the profile is reached through calls, so the radios edit
  // this copy and each tick hands a change on to the profile.
  std::int32_t difficulty = 0;
  // Upload goes through the network wizard while the network is not set up, and on after it.
  NetworkWizardDetour uploadDetour;

 private:
  // A small dark-red hint line under a radio, at the radio's x + 30 in reading order.
  void addHint(float x, float y, std::int32_t textKey);
  // Next: the screen closes, a new mission drops the save games, and the solo game starts.
  void startGame();
};
