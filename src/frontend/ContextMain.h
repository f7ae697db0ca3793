#pragma once
// The main menu: the bottom screen of the stack for as long as the game's globals live. Every other
// front-end screen is pushed over it, and the program ends when it finishes (Quit, or Escape and
// Yes). Under the title logo it greets the current player and offers, top to bottom, the start of
// a game, the hall of fame, the options and the credits, with the maker's website and Quit in the
// bottom corners. It draws over the front end's starfield and under the snowfall.
//
// It saves the user data every time it comes to the top, and Control+Alt+X on it ends the program
// through the fatal-error path ("Crash requested."), which tests that path in a released program.
//
// A plain main menu starts nothing: the game's own menu (ContextMainGame) opens the game modes.
//
//   global->contextManager->push(new ContextMainGame);

#include "frontend/ContextMenu.h"
#include "platform/InputTypes.h"

class MenuItemBack;
class MenuItemButton;
class MenuItemLink;
class PlayerGreeting;
class TitleLogo;

class ContextMain : public ContextMenu {
 public:
  // The query the website link carries, naming the game and its version.
  static constexpr char16_t WEBSITE_QUERY[] = u"?src=QX7Pellavinv3.85";
  // The crash command: X newly pressed with exactly Control and Alt held (no Shift).
  static constexpr std::int32_t CRASH_KEY = platform::DIK_X;
  static constexpr std::int32_t CRASH_MODIFIERS = 4;

  // The logo, the greeting and the items, in navigation order; Escape asks before it quits.
  ContextMain();
  ~ContextMain() override;

  // The address the website link opens: the maker's website with the query, or the documentation
  // beside the program while the website's host is the placeholder.
  static UString websiteLink();

  // --- operations replaced ---
  // The menu's activation, "Showing the main menu." in the log, then the user data saved.
  void onActivate(bool bFirst) override;
  // The menu, the crash command, then the buttons' clicks.
  void tickContents(double time, double dt) override;

  // --- operations added ---
  // Starts a game; nothing in a plain main menu.
  virtual void startGame() {}

  // --- fields: children of the screen ---
  TitleLogo* titleLogo;
  PlayerGreeting* greeting;
  MenuItemButton* startButton;
  MenuItemButton* hallOfFameButton;
  MenuItemButton* optionsButton;
  MenuItemButton* creditsButton;
  MenuItemLink* websiteButton;
  MenuItemBack* quitButton;
};
