#pragma once
// The button that opens an address in the browser and then ends the program. It asks first (its
// caption and hint make the question); when no browser takes the address it says so, and the
// program runs on. Only the program's own addresses are handed on; anything else is logged and
// dropped, and the program keeps running.

#include <functional>
#include <string>

#include "frontend/MenuItemButton.h"

class MenuItemLink : public MenuItemButton {
 public:
  // A button that asks, with its caption as the title and its hint as the question.
  MenuItemLink(float x, float y, float z, const UString& caption, const UString& hint);

  // The button's click once the question is answered with Yes: an accepted url goes to the
  // browser, and the program ends when a browser took it.
  void onClick() override;

  UString url;  // assigned by the screen

  // Hands an address to the browser; true when a browser took it. The user's browser through
  // xdg-open unless a test puts its own here.
  static std::function<bool(const std::string& url)> opener;
};
