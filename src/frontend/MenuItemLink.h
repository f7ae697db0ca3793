#pragma once
// The button that opens an address in the browser and then ends the program: a click hands the
// address on and raises the quit flag. The page is opened before the program ends, so that when no
// browser takes it the player is told so ("Failed." with the address) and the program runs on.
// Only the program's own addresses are handed on; anything else is logged and dropped, and the
// program keeps running.

#include <functional>
#include <string>

#include "frontend/MenuItemButton.h"

class MenuItemLink : public MenuItemButton {
 public:
  // As a button.
  MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint);

  // The button's click: an accepted url goes to the browser, and the program ends when a browser
  // took it.
  void onClick() override;

  UString url;  // assigned by the screen

  // Hands an address to the browser; true when a browser took it. The user's browser through
  // xdg-open unless a test puts its own here.
  static std::function<bool(const std::string& url)> opener;
};
