#pragma once
// The button that opens an address in the browser and then ends the program: a click hands the
// address on, and the program ends once the browser has taken it. The page is opened before the
// program ends, so that when no browser takes it the player is told so ("Failed." with the
// address) and the program runs on. The browser's answer may be long in coming (the opener can
// try browsers for many seconds, or stay running while a browser it started is open): the game
// runs and draws meanwhile, and the link asks for the answer each turn it ticks. Only the
// program's own addresses are handed on; anything else is logged and dropped, and the program
// keeps running.

#include <functional>
#include <string>

#include "frontend/MenuItemButton.h"

class MenuItemLink : public MenuItemButton {
 public:
  // As a button.
  MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint);

  // The button's tick, then takeAnswer.
  void tick(double time, double dt) override;
  // The button's click: an accepted url goes to the browser, unless the last one handed on still
  // awaits its answer; then takeAnswer.
  void onClick() override;

  UString url;  // assigned by the screen

  // How a browser's answer is asked for: platform::ProgramLauncher::STILL_RUNNING while it has not
  // answered; then 0 when it took the page, anything else when it did not.
  using BrowserAnswer = std::function<int()>;
  // Hands an address to the browser and gives back how to ask for its answer. The user's browser
  // through xdg-open unless a test puts its own here; while empty, no browser takes any page.
  static std::function<BrowserAnswer(const std::string& url)> opener;

 private:
  // Acts on the browser's answer once it has come.
  void takeAnswer();
  // A browser took the page: the program ends. None did: the player reads "Failed." and the address.
  void onBrowserAnswer(int status);

  BrowserAnswer pendingAnswer;  // while the browser has not answered
  UString pendingUrl;           // the address it was handed
};
